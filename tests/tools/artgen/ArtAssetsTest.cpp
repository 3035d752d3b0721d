#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "tests/tools/artgen/ArtgenTestSupport.h"
#include "tools/artgen/Generator.h"
#include "tools/artgen/Palette.h"

namespace {

using namespace artgen_test;

using ArtAssetsTest = TempFolderTest;

// Paths are relative to root and use forward slashes, so the sets of two different roots can be
// compared directly. A root that cannot be opened gives an empty set instead of an exception.
std::set<std::string> FilesUnder(const fs::path& root) {
    std::set<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file()) out.insert(it->path().lexically_relative(root).generic_string());
    return out;
}

TEST_F(ArtAssetsTest, CommittedSprites_AreExactlyWhatTheArtSourcesBuild) {
    const artgen::Generator::Result result = artgen::Generator::Run(ProjectArt(), temp);
    ASSERT_TRUE(result.errors.empty()) << ::testing::PrintToString(result.errors);
    const fs::path committed = fs::path(TD_ASSET_DIR) / "sprites";
    const std::set<std::string> built = FilesUnder(temp);
    for (const std::string& file : built) {
        ASSERT_TRUE(fs::exists(committed / file)) << "assets/sprites/" << file << " is not committed: run make art";
        ASSERT_TRUE(ReadFile(committed / file) == ReadFile(temp / file))
            << "assets/sprites/" << file << " differs from what tools/art builds: run make art";
    }
    // The other direction: a sprite whose source was deleted or renamed would pass the loop above,
    // which looks just at what was built.
    for (const std::string& file : FilesUnder(committed))
        EXPECT_TRUE(built.contains(file)) << "assets/sprites/" << file << " comes from no file under tools/art";
}

// Colour-blindness simulation after Machado, Oliveira and Fernandes (2009) at severity 1,
// applied to linear RGB, then compared in CIELAB with CIEDE2000.
using Vec3 = std::array<double, 3>;
using Matrix = std::array<Vec3, 3>;

constexpr Matrix kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Matrix kProtanopia{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia{
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

// Undoes the sRGB transfer curve, because the vision matrices and the XYZ conversion below work on
// linear light. For example 128 becomes about 0.216, not 0.5.
double Linear(uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Alpha plays no part: a translucent colour is measured as if it were opaque.
Vec3 Lab(const artgen::Rgba& color, const Matrix& vision) {
    const Vec3 rgb{Linear(color.r), Linear(color.g), Linear(color.b)};
    Vec3 seen{};
    // The matrices can leave the 0 to 1 range, so the result is clamped: pure green under
    // protanopia gives a red of 1.052583, which becomes 1.
    for (int i = 0; i < 3; ++i)
        seen[i] = std::clamp(vision[i][0] * rgb[0] + vision[i][1] * rgb[1] + vision[i][2] * rgb[2], 0.0, 1.0);
    // The divisors are the sums of their rows, so white maps to x = y = z = 1 and hence to L 100
    // with a and b at 0.
    const double x = (0.4124564 * seen[0] + 0.3575761 * seen[1] + 0.1804375 * seen[2]) / 0.95047;
    const double y = 0.2126729 * seen[0] + 0.7151522 * seen[1] + 0.0721750 * seen[2];
    const double z = (0.0193339 * seen[0] + 0.1191920 * seen[1] + 0.9503041 * seen[2]) / 1.08883;
    // Cube root with a straight line near black, where the root would be infinitely steep. The two
    // parts meet at t = (6/29)^3, about 0.0089.
    const auto f = [](double t) {
        constexpr double d = 6.0 / 29.0;
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Ciede2000(const Vec3& lab1, const Vec3& lab2) {
    constexpr double kPi = 3.14159265358979323846;
    const auto rad = [&](double deg) { return deg * kPi / 180.0; };
    const auto deg = [&](double r) { return r * 180.0 / kPi; };
    const double c1 = std::hypot(lab1[1], lab1[2]), c2 = std::hypot(lab2[1], lab2[2]);
    const double cMean7 = std::pow((c1 + c2) / 2, 7);
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * lab1[1], a2 = (1 + g) * lab2[1];
    const double c1p = std::hypot(a1, lab1[2]), c2p = std::hypot(a2, lab2[2]);
    const auto hue = [&](double b, double a) {
        const double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(lab1[2], a1), h2 = hue(lab2[2], a2);
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dL = lab2[0] - lab1[0], dC = c2p - c1p;
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2));
    const double lMean = (lab1[0] + lab2[0]) / 2, cpMean = (c1p + c2p) / 2;
    double hMean = h1 + h2;
    if (c1p * c2p != 0) {
        if (std::fabs(h1 - h2) <= 180)
            hMean = (h1 + h2) / 2;
        else
            hMean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hMean - 30)) + 0.24 * std::cos(rad(2 * hMean)) +
                     0.32 * std::cos(rad(3 * hMean + 6)) - 0.20 * std::cos(rad(4 * hMean - 63));
    const double theta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cp7 = std::pow(cpMean, 7);
    const double rC = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
    const double sL = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
    const double sC = 1 + 0.045 * cpMean, sH = 1 + 0.015 * cpMean * t;
    const double rT = -std::sin(rad(2 * theta)) * rC;
    return std::sqrt(std::pow(dL / sL, 2) + std::pow(dC / sC, 2) + std::pow(dH / sH, 2) + rT * (dC / sC) * (dH / sH));
}

TEST(ColourVisionTest, Ciede2000_MatchesPublishedPairs) {
    // From Sharma, Wu and Dalal's CIEDE2000 test data.
    EXPECT_NEAR(Ciede2000({50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}), 2.0425, 1e-4);
    // The hues are 0 and about 332.5 degrees, so this pair takes both wrap-around branches: dh
    // becomes about -27.5 and the mean hue about 346.
    EXPECT_NEAR(Ciede2000({50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}), 27.1492, 1e-4);
    EXPECT_NEAR(Ciede2000({2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}), 0.9082, 1e-4);
}

// A difference of about 1 is the least a trained eye sees in large patches side by side; a key
// a few pixels across, seen at a glance next to a door across the room, needs about ten times
// that. The Okabe-Ito colours clear it under every simulation (the closest pair, orange and
// reddish purple under tritanopia, is about 10.9), so a letter recoloured towards another fails.
constexpr double kMinDifference = 10.0;

TEST(ColourVisionTest, DistinctColours_StayApartUnderProtanopiaDeuteranopiaAndTritanopia) {
    std::string text, label;
    ASSERT_TRUE(artgen::ReadSource(ProjectArt(), "common.pal", text, label));
    const artgen::Palette palette =
        artgen::Palette::Parse(text, label, [](std::string_view name, std::string& t, std::string& l) {
            return artgen::ReadSource(ProjectArt(), name, t, l);
        });
    const std::vector<char>& distinct = palette.distinct();
    ASSERT_GE(distinct.size(), 7u) << "the Okabe-Ito letters O S G Y B V P";
    const std::pair<const char*, Matrix> visions[] = {{"normal vision", kNormal},
                                                      {"protanopia", kProtanopia},
                                                      {"deuteranopia", kDeuteranopia},
                                                      {"tritanopia", kTritanopia}};
    std::string tooClose;
    for (const auto& [name, vision] : visions)
        for (size_t i = 0; i < distinct.size(); ++i)
            for (size_t j = i + 1; j < distinct.size(); ++j) {
                const double d =
                    Ciede2000(Lab(*palette.Find(distinct[i]), vision), Lab(*palette.Find(distinct[j]), vision));
                if (d < kMinDifference)
                    tooClose += std::string(" ") + distinct[i] + "/" + distinct[j] + " under " + name + " (" +
                                std::to_string(d) + ")";
            }
    EXPECT_TRUE(tooClose.empty()) << "too close:" << tooClose;
}

} // namespace
