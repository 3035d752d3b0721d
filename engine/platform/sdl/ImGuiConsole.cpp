/*
 * Runs the developer console as a Dear ImGui layer over the game. HandleEvent sees events first:
 * it toggles the console on the backquote key and, while open, feeds ImGui and reports whether its
 * windows want the event. Draw then builds one ImGui frame with both windows and renders it. The
 * two windows share _selected: a click in the object tree sets it, and the inspector below draws
 * that object's components through ImGuiFieldView. _open gates both paths, so no ImGui frame is
 * begun while the console is closed.
 */
#include "engine/platform/sdl/ImGuiConsole.h"

#include <utility>

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include "engine/core/Engine.h"
#include "engine/data/ObjectPath.h"
#include "engine/platform/sdl/FieldInspector.h"
#include "engine/services/Console.h"

namespace eng {

namespace {

// The key that opens the console also sends its character as text; neither belongs to the game
// nor to the input line.
bool IsToggleText(const SDL_Event& event) {
    // Matches text that is exactly one backquote; longer text that merely starts with one is
    // passed on.
    return event.type == SDL_TEXTINPUT && event.text.text[0] == '`' && event.text.text[1] == '\0';
}

bool IsKeyboard(Uint32 type) {
    return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT || type == SDL_TEXTEDITING;
}

bool IsPointer(Uint32 type) {
    return type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP ||
           type == SDL_MOUSEWHEEL || type == SDL_FINGERDOWN || type == SDL_FINGERUP || type == SDL_FINGERMOTION;
}

// Fields as a two-column table; bools, ints and floats are edited in place.
class ImGuiFieldView final : public FieldInspector {
protected:
    void ShowText(const std::string& label, std::string text) override {
        Label(label);
        // Drawn without format parsing, so a percent sign in a field's text is shown as it is.
        ImGui::TextUnformatted(text.c_str());
        ImGui::PopID();
    }
    void ShowBool(const std::string& label, bool& value) override {
        Label(label);
        // The part after ## is an id and is not displayed. Rows reuse the same id, and the label
        // pushed by Label is what tells them apart.
        ImGui::Checkbox("##value", &value);
        ImGui::PopID();
    }
    void ShowInt(const std::string& label, int& value) override {
        Label(label);
        // A width of minus FLT_MIN stretches the widget to the right edge of its column.
        ImGui::SetNextItemWidth(-FLT_MIN);
        ImGui::DragInt("##value", &value);
        ImGui::PopID();
    }
    void ShowFloat(const std::string& label, float& value) override {
        Label(label);
        ImGui::SetNextItemWidth(-FLT_MIN);
        // Equal minimum and maximum mean no limits; dragging changes the value by 0.01 per pixel.
        ImGui::DragFloat("##value", &value, 0.01f, 0.0f, 0.0f, "%.3f");
        ImGui::PopID();
    }

private:
    // Starts the row and pushes the label as the value's id (a component's field labels are
    // unique); each Show pops it.
    static void Label(const std::string& label) {
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        ImGui::TextUnformatted(label.c_str());
        ImGui::TableSetColumnIndex(1);
        ImGui::PushID(label.c_str());
    }
};

} // namespace

ImGuiConsole::ImGuiConsole(SDL_Window* window, SDL_Renderer* renderer) {
    IMGUI_CHECKVERSION();
    // The context has to exist before the style and the backends are set up, since they store
    // their state in it. The destructor goes the other way and destroys it last.
    ImGui::CreateContext();
    // The layout is not worth a file in the working directory.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForSDLRenderer(window);
    ImGui_ImplSDLRenderer_Init(renderer);
}

ImGuiConsole::~ImGuiConsole() {
    // The command sets must not outlive the window that shows them.
    Close();
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void ImGuiConsole::Open() {
    // Repeated calls do nothing, so Console's Open and Close stay paired with real changes of
    // state.
    if (_open) return;
    _open = true;
    _focusLine = true;
    Console::Instance().Open();
}

void ImGuiConsole::Close() {
    if (!_open) return;
    _open = false;
    // ImGui stops hearing the keyboard now: a key released while closed must not stay held.
    ImGuiIO& io = ImGui::GetIO();
    io.ClearInputKeys();
    io.ClearInputCharacters();
    Console::Instance().Close();
}

bool ImGuiConsole::HandleEvent(const SDL_Event& event) {
    // Tested before anything else, so the key opens a closed console and also closes it while the
    // input line has the keyboard.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_BACKQUOTE) {
        // Holding the key must not flicker the console.
        if (!event.key.repeat) _open ? Close() : Open();
        return true;
    }
    // Swallowed whether the console has just opened or just closed, because the text event follows
    // the key press that toggled it.
    if (IsToggleText(event)) return true;
    if (!_open) return false;
    // ImGui is given the event even when the game will handle it too; the return value alone
    // decides who keeps it.
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    // ImGui updates these flags when a frame begins, so an event is judged by the windows as last
    // drawn.
    if (IsKeyboard(event.type)) return io.WantCaptureKeyboard;
    if (IsPointer(event.type)) return io.WantCaptureMouse;
    return false;
}

void ImGuiConsole::Draw(Engine& engine) {
    if (!_open) return;
    // Both backends prepare their part, such as display size and input, before ImGui::NewFrame
    // uses it. Render must come before GetDrawData has anything to return.
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    DrawConsoleWindow();
    DrawObjectsWindow(engine);
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

void ImGuiConsole::DrawConsoleWindow() {
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(560, 340), ImGuiCond_FirstUseEver);
    // Read and cleared in one step, so opening takes the focus for a single frame and later frames
    // leave the user free to click elsewhere.
    const bool focusLine = std::exchange(_focusLine, false);
    if (focusLine) ImGui::SetNextWindowFocus();
    // Begin returns false for a collapsed window, yet End must be called all the same. BeginChild
    // and EndChild follow the same rule.
    if (ImGui::Begin("Console")) {
        Console& console = Console::Instance();
        const float lineHeight = ImGui::GetFrameHeightWithSpacing();
        // A negative height leaves that much room at the bottom, which is where the input line
        // goes.
        if (ImGui::BeginChild("history", ImVec2(0, -lineHeight), true)) {
            for (const std::string& line : console.History()) ImGui::TextUnformatted(line.c_str());
            // Follow new output unless the reader has scrolled back.
            const bool atEnd = ImGui::GetScrollY() >= ImGui::GetScrollMaxY();
            // The scroll limit still comes from the previous frame's content, so a reader who was
            // at the end counts as there even though new lines have just been added. If 20 lines
            // were shown and there are now 22, the view moves down.
            if (console.History().size() != _shownLines && atEnd) ImGui::SetScrollHereY(1.0f);
            _shownLines = console.History().size();
        }
        ImGui::EndChild();

        // Applies to the next widget submitted, so no other widget may come between this call and
        // the input line.
        if (focusLine) ImGui::SetKeyboardFocusHere();
        ImGui::SetNextItemWidth(-FLT_MIN);
        // With this flag the result is true only when Enter is pressed, not on each edit, so a
        // half-typed command is not run.
        if (ImGui::InputText("##line", &_line, ImGuiInputTextFlags_EnterReturnsTrue)) {
            console.Execute(_line);
            _line.clear();
            // Enter leaves the field; the next command is typed straight after.
            ImGui::SetKeyboardFocusHere(-1);
        }
    }
    ImGui::End();
}

void ImGuiConsole::DrawObjectsWindow(Engine& engine) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // Placed from the right edge on first use only, so a window the user moves stays put. On a
    // display 1280 wide it starts at 850 and, being 420 wide, leaves a margin of 10.
    ImGui::SetNextWindowPos(ImVec2(display.x - 430, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, display.y - 20), ImGuiCond_FirstUseEver);
    // The keyboard belongs to the console's line, not to the tree.
    if (ImGui::Begin("Objects", nullptr, ImGuiWindowFlags_NoFocusOnAppearing)) {
        if (ImGui::BeginChild("tree", ImVec2(0, ImGui::GetContentRegionAvail().y * 0.4f), true)) {
            for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
                // The scene's address serves as the id, so scenes with equal names open and close
                // separately. A closed node pushes nothing, which is why continue may skip
                // TreePop.
                if (!ImGui::TreeNodeEx(scene, ImGuiTreeNodeFlags_DefaultOpen, "%s", scene->name().c_str())) continue;
                for (auto& root : scene->roots()) DrawNode(*root);
                ImGui::TreePop();
            }
        }
        ImGui::EndChild();
        if (GameObject* selected = _selected.Get())
            DrawInspector(*selected);
        else
            ImGui::TextDisabled("Select an object to see its components.");
    }
    ImGui::End();
}

// Draws the object and then, if its node is open, its children by recursion. An object that is not
// alive is left out along with everything under it.
void ImGuiConsole::DrawNode(GameObject& object) {
    if (!object.IsAlive()) return;
    const Transform* t = object.transform();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (t->childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (&object == _selected.Get()) flags |= ImGuiTreeNodeFlags_Selected;
    const bool inactive = !object.activeInHierarchy();
    if (inactive) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    const bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.Name().c_str());
    // Popped before the children are drawn, so each of them picks its colour from its own state.
    if (inactive) ImGui::PopStyleColor();
    // A click on the arrow only folds the node; a click elsewhere on the row selects the object.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) Select(&object);
    if (!open) return;
    for (int i = 0; i < t->childCount(); ++i) DrawNode(*t->GetChild(i)->gameObject());
    ImGui::TreePop();
}

void ImGuiConsole::DrawInspector(GameObject& object) {
    ImGui::TextUnformatted(ObjectPath::Of(object, nullptr).c_str());
    // The widgets edit local copies, and the setters run only on a frame where the user changed
    // something.
    bool active = object.activeSelf();
    if (ImGui::Checkbox("active", &active)) object.SetActive(active);

    Transform& t = *object.transform();
    glm::vec3 position = t.localPosition();
    glm::vec3 scale = t.localScale();
    // The widget reads and writes three floats in a row from the address of x. The values are
    // local to the parent, not world coordinates.
    if (ImGui::DragFloat3("position", &position.x, 0.05f)) t.SetLocalPosition(position);
    if (ImGui::DragFloat3("scale", &scale.x, 0.05f)) t.SetLocalScale(scale);

    // By index: enabling a component runs its hooks, which may add components.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component& component = *object.components()[i];
        // Skipped before PushID, so the id stack stays balanced.
        if (!component.IsAlive()) continue;
        // The index keeps two components of the same type from sharing widget ids.
        ImGui::PushID(static_cast<int>(i));
        bool enabled = component.enabled();
        if (ImGui::Checkbox("##enabled", &enabled)) component.SetEnabled(enabled);
        ImGui::SameLine();
        const std::string type(component.TypeName());
        // The table is begun only if the header is open, and EndTable may be called only when
        // BeginTable returned true, hence both tests in one condition.
        if (ImGui::CollapsingHeader(type.c_str(), ImGuiTreeNodeFlags_DefaultOpen) &&
            ImGui::BeginTable("fields", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV)) {
            ImGuiFieldView view;
            // Reflect calls the Visit methods, which reach the view's Show hooks. Edits to bools,
            // ints and floats are written through the reference at once, while other kinds appear
            // as plain text.
            component.Reflect(view);
            ImGui::EndTable();
        }
        ImGui::PopID();
    }
}

} // namespace eng
