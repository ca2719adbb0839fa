// The SDL window under the dummy video driver: its size reaches the device settings, SDL events reach the
// input snapshot with the game's meaning, and focus, minimise and close come back as application events.
#include "platform/app/Window.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

using namespace platform;

namespace {

// Opens a real window object without a display and feeds it through SDL's own event queue, so the
// tests follow the same path as live input.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver that is already set in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        Input::ResetForTests();
        Device::ResetForTests();
        // A size no window would have, so that 1280 by 720 can later be read from the device only
        // if creating the window put it there.
        Device::SetScreenSize(1, 1);
        m_window = Window::Create();
        ASSERT_NE(m_window, nullptr);
        // Drops the events that creating the window queued, such as focus or size changes, so a
        // test's first poll sees only what it pushed.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        m_window.reset();
        Input::ResetForTests();
        Device::ResetForTests();
    }

    Uint32 Id() const { return SDL_GetWindowID(m_window->Handle()); }

    // Only the scancode is filled in and the key symbol stays zero, so the tests depend on keys
    // being matched by physical position. SDL copies the event into its queue, so the local may go
    // out of scope.
    void PushKey(SDL_Scancode scancode, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = Id();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = scancode;
        SDL_PushEvent(&e);
    }
    void PushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = Id();
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    // Polls and begins a frame, as the frame loop does.
    AppEvents Frame() {
        // Polling gathers the input and BeginFrame then makes it the current snapshot. The checks
        // after Frame() rely on this order to see events in the frame that polled them.
        AppEvents events = m_window->PollEvents();
        Input::BeginFrame();
        return events;
    }

    std::unique_ptr<Window> m_window;
};

TEST_F(WindowTest, OpensAtTheDefaultSizeAndDraws) {
    EXPECT_EQ(m_window->DrawableSize(), (PixelSize{1280, 720}));
    EXPECT_EQ(Device::ScreenWidth(), 1280);
    EXPECT_EQ(Device::ScreenHeight(), 720);
    EXPECT_FALSE(m_window->IsFullscreen());

    Renderer& r = m_window->GetRenderer();
    r.BeginFrame(Color::Black());
    r.FillRect(DrawSpace::Screen, Rect{0, 0, 10, 10}, Color::Red());
    r.EndFrame();
    EXPECT_EQ(r.Stats().rects, 1);
    EXPECT_EQ(r.ScreenSize(), (PixelSize{1280, 720}));
}

TEST_F(WindowTest, SdlEventsReachTheSnapshotWithTheGamesMeaning) {
    PushKey(SDL_SCANCODE_LEFT, true);
    PushKey(SDL_SCANCODE_LEFT, true, true); // OS repeat
    PushKey(SDL_SCANCODE_KP_ENTER, true);
    PushKey(SDL_SCANCODE_A, true); // not a game key
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = Id();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 50;
    SDL_PushEvent(&e);
    // Clearing the event before each reuse matters because SDL_Event is a union, and bytes of the
    // previous kind would otherwise be read as fields of the next.
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = SDL_TOUCH_MOUSEID; // a finger's echo: not the mouse
    e.motion.x = 900;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 42;
    // SDL gives finger positions as fractions of the window, so 0.5 of 1280 and 0.25 of 720 become
    // the pixel position (640, 180) expected below.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "ệ", sizeof(e.text.text));
    SDL_PushEvent(&e);

    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Left));
    EXPECT_TRUE(Input::GetKeyDown(Key::Enter));
    EXPECT_TRUE(Input::Mouse().pressed);
    EXPECT_EQ(Input::Mouse().position, Vec2(100, 50));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(640, 180));
    EXPECT_EQ(Input::TextTyped(), "ệ");

    // A repeat on its own must not count as a new press, yet the key stays held until its release
    // arrives.
    PushKey(SDL_SCANCODE_LEFT, true, true);
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Left));
    EXPECT_TRUE(Input::GetKey(Key::Left));

    PushKey(SDL_SCANCODE_LEFT, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Left));
    EXPECT_FALSE(Input::GetKey(Key::Left));
}

TEST_F(WindowTest, WindowEventsBecomeApplicationEvents) {
    struct Case {
        const char* name;
        std::vector<Uint8> events;
        bool quit;
        std::optional<bool> pause;
    };
    // The cases run in order on one window, and each starts from the state the one before it left.
    // Minimising pauses, so the focus events after it report no change, and only the restore
    // resumes.
    const Case cases[] = {
        {"focus lost pauses", {SDL_WINDOWEVENT_FOCUS_LOST}, false, true},
        {"focus back resumes", {SDL_WINDOWEVENT_FOCUS_GAINED}, false, false},
        {"lost and back in one poll is no change",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
         false,
         std::nullopt},
        {"minimised pauses", {SDL_WINDOWEVENT_MINIMIZED}, false, true},
        {"focus back while minimised stays paused",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
         false,
         std::nullopt},
        {"restored resumes", {SDL_WINDOWEVENT_RESTORED}, false, false},
        {"close asks to quit", {SDL_WINDOWEVENT_CLOSE}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Uint8 ev : c.events)
            PushWindowEvent(ev);
        // One poll takes all the events of a case together, which is how focus lost and regained
        // can cancel out to no change.
        AppEvents events = Frame();
        EXPECT_EQ(events.quitRequested, c.quit);
        EXPECT_EQ(events.pauseChanged, c.pause);
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(Frame().quitRequested);
}

TEST_F(WindowTest, PausingLetsGoOfHeldKeys) {
    PushKey(SDL_SCANCODE_RIGHT, true);
    Frame();
    ASSERT_TRUE(Input::GetKey(Key::Right));
    // No key release is pushed, so the key-up seen below can only come from the pause itself. A
    // key let go while the window is in the background would otherwise stay held.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(Frame().pauseChanged, true);
    EXPECT_TRUE(Input::GetKeyUp(Key::Right));
    EXPECT_FALSE(Input::GetKey(Key::Right));
}

TEST_F(WindowTest, GameControllersMapOntoTheSameKeys) {
    // The dummy window never has the keyboard focus, and SDL holds pad events back from background windows.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The destructor also runs when the test is skipped or an assertion returns early, so the hint
    // does not carry over into later tests.
    struct HintReset {
        ~HintReset() { SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS); }
    } hintReset;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    int device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0)
        GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    // The instance id stays with the device while it is attached, whereas a device index can shift
    // as devices come and go.
    SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(device);
    // This frame lets the window notice the new pad and open it. SDL_JoystickFromInstanceID finds
    // only opened joysticks, so the lookup has to come after it.
    Frame();
    ASSERT_EQ(m_window->GetSdlInput().ControllerCount(), 1);
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(instance);
    ASSERT_NE(pad, nullptr);

    struct Step {
        const char* name;
        std::function<void()> act;
        Key key;
        bool down, up, held;
    };
    // The steps build on each other, so a key pressed in one stays held until a later one releases
    // it. Of a full range of about 32768, -24000 is 0.73 and presses Left, while -13000 is 0.40,
    // below the half that presses but not low enough to release. The gap keeps a stick resting
    // near the threshold from flickering.
    const Step steps[] = {
        {"South is Space", [&] { SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1); }, Key::Space,
         true, false, true},
        {"released", [&] { SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0); }, Key::Space,
         false, true, false},
        {"East is D", [&] { SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1); }, Key::D, true,
         false, true},
        {"stick left past half is Left",
         [&] { SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -24000); }, Key::Left, true, false,
         true},
        {"inside the release margin it stays held",
         [&] { SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -13000); }, Key::Left, false, false,
         true},
        {"centred lets go", [&] { SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0); }, Key::Left,
         false, true, false},
        {"stick up is Up", [&] { SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32767); },
         Key::Up, true, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        Frame();
        EXPECT_EQ(Input::GetKeyDown(s.key), s.down);
        EXPECT_EQ(Input::GetKeyUp(s.key), s.up);
        EXPECT_EQ(Input::GetKey(s.key), s.held);
    }

    // Unplugging lets go of what the pad held.
    SDL_JoystickDetachVirtual(device);
    Frame();
    EXPECT_EQ(m_window->GetSdlInput().ControllerCount(), 0);
    // D and Up were pressed in the steps above and never released there, so their key-up comes
    // from the detach alone.
    EXPECT_TRUE(Input::GetKeyUp(Key::D));
    EXPECT_TRUE(Input::GetKeyUp(Key::Up));
}

} // namespace
