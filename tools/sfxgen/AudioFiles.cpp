#include "tools/sfxgen/AudioFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

namespace sfx {

namespace {

// Low byte first, as WAV requires: 0x1234 is written as 34 12.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// The array reference accepts just four-character literals; the terminating zero is the fifth
// element and is not written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

constexpr long kSerial = 0x54756d62; // fixed, so a rebuild writes the same file

// Lets vorbisfile read from memory.
struct Reader {
    // A reference, not a copy: the vector must outlive the reader and the OggVorbis_File that uses
    // it.
    const std::vector<std::uint8_t>& bytes;
    size_t at = 0;

    // Follows the fread contract: the result counts whole items, and 0 tells vorbisfile that the
    // data has ended. `at` never passes the vector's size, so the subtraction cannot wrap.
    static size_t Read(void* out, size_t size, size_t count, void* self) {
        auto& r = *static_cast<Reader*>(self);
        const size_t n = std::min(size * count, r.bytes.size() - r.at);
        std::memcpy(out, r.bytes.data() + r.at, n);
        r.at += n;
        return size > 0 ? n / size : 0;
    }
};

} // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int rate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, static_cast<std::uint32_t>(rate));
    Put32(out, static_cast<std::uint32_t>(rate * 2));
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float x : samples) {
        const long v = std::lround(std::clamp(static_cast<double>(x), -1.0, 1.0) * 32767.0);
        Put16(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xffff);
    }
    return out;
}

std::vector<std::uint8_t> EncodeOgg(const std::vector<float>& samples, int rate, float quality,
                                    const std::string& title, std::string& error) {
    std::vector<std::uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // At this point only `info` has been set up, so it is all that needs clearing. The empty
    // result tells the caller to look at `error`.
    if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0) {
        vorbis_info_clear(&info);
        error = "the Vorbis encoder refuses these settings";
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kSerial);

    ogg_page page;
    auto writePage = [&] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, commentHeader, codeHeader;
    // The three packets must enter the stream in this order, before any audio, because a decoder
    // needs them to set itself up.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // The headers get pages of their own, as decoders expect.
    while (ogg_stream_flush(&stream, &page) != 0) writePage();

    // Moves all blocks that are ready through analysis and bitrate management into packets, then
    // into pages. ogg_stream_pageout hands over a page only once enough data has gathered, so a
    // remainder can stay in the stream until the final flush.
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) writePage();
            }
        }
    };
    constexpr size_t kChunk = 1024;
    for (size_t i = 0; i < samples.size(); i += kChunk) {
        const size_t n = std::min(kChunk, samples.size() - i);
        // libvorbis lends the buffer for this chunk, and vorbis_analysis_wrote reports how much of
        // it was filled. The last chunk may be shorter than kChunk.
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        std::copy_n(samples.begin() + static_cast<long>(i), n, buffer[0]);
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    // Zero samples marks the end of the stream. Without it the encoder would hold back its last
    // blocks and the sound would lose its tail.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) writePage();

    // Cleared in the reverse order of setup; `info` goes last because the encoder state refers to
    // it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<float> DecodeOgg(const std::vector<std::uint8_t>& bytes, int& rate, int& channels) {
    std::vector<float> samples;
    rate = channels = 0;
    Reader reader{bytes};
    OggVorbis_File file;
    // Without a seek callback vorbisfile reads the data as a plain forward stream. There is no
    // close callback because the bytes belong to the caller.
    const ov_callbacks callbacks{&Reader::Read, nullptr, nullptr, nullptr};
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) return samples;
    const vorbis_info* info = ov_info(&file, -1);
    rate = static_cast<int>(info->rate);
    channels = info->channels;
    float** pcm = nullptr;
    int section = 0;
    // Declared outside the loop because its last value matters: 0 means a normal end, a negative
    // value a decoding error, which discards the samples gathered so far.
    long n = 0;
    while ((n = ov_read_float(&file, &pcm, 4096, &section)) > 0) samples.insert(samples.end(), pcm[0], pcm[0] + n);
    ov_clear(&file);
    if (n < 0) samples.clear();
    return samples;
}

} // namespace sfx
