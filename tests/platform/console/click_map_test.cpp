// The click map and the console's turning of mouse events into keys: a press stands for the keys
// of the region under it in the layer on top, the wheel for the layer's wheel keys, and an event
// waits in the type-ahead buffer as one entry until it is taken, against the screen of then.
#include "platform/console/click_map.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/console/headless_console.h"

namespace kalendici::platform {
namespace {

using mouse::Action;

constexpr int press(int row, int column) { return mouse::code({Action::press, row, column}); }
constexpr int notch(Action action) { return mouse::code({action, 0, 0}); }

TEST(MouseEvent, EveryPlaceOnTheScreenAndBesideItSurvivesItsCode) {
    for (const mouse::Event event : {mouse::Event{Action::press, 0, 0}, mouse::Event{Action::press, 24, 79},
                                     mouse::Event{Action::wheel_up, 12, 40}, mouse::Event{Action::wheel_down, -1, 80},
                                     mouse::Event{Action::press, 25, -1}, mouse::Event{Action::press, 126, 126}}) {
        const int code = mouse::code(event);
        EXPECT_TRUE(mouse::is_event(code));
        EXPECT_FALSE(key::is_pasted(code));
        EXPECT_EQ(mouse::event_of(code), event);
    }
    // Far beside the screen is still beside it.
    EXPECT_EQ(mouse::event_of(press(-500, 4000)), (mouse::Event{Action::press, -1, 126}));
    for (const int key_code : {0, key::kUp, 0xFF, key::kUnlisted, key::pasted('a')})
        EXPECT_FALSE(mouse::is_event(key_code));
}

ClickTargets two_items() {
    return {{{21, 17, 27, {'P'}}, {21, 30, 38, {'D'}}}, {}, {key::kUp, key::kUp}, {key::kDown}};
}

TEST(ClickMap, APressStandsForTheRegionUnderItAndTheWheelForItsKeys) {
    ClickMap map;
    EXPECT_TRUE(map.empty());
    const ClickArea items(map, two_items());
    EXPECT_FALSE(map.empty());
    struct Case {
        mouse::Event event;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {{Action::press, 21, 17}, {'P'}},
        {{Action::press, 21, 27}, {'P'}},
        {{Action::press, 21, 28}, {}},
        {{Action::press, 21, 38}, {'D'}},
        {{Action::press, 20, 30}, {}},
        {{Action::press, -1, 30}, {}},
        {{Action::wheel_up, 3, 3}, {key::kUp, key::kUp}},
        {{Action::wheel_down, -1, -1}, {key::kDown}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.event.row << ", " << c.event.column);
        EXPECT_EQ(map.keys_for(c.event), c.keys);
    }
}

TEST(ClickMap, ALayerCoversWhatIsUnderItUntilItIsGone) {
    ClickMap map;
    const ClickArea items(map, two_items());
    {
        const ClickLayer dialog(map, {{{14, 32, 37, {'D'}}}, {}, {}, {}});
        // Made while the dialog is on top: it belongs to the dialog's layer.
        ClickArea field(map);
        field.set({{{12, 26, 26, {key::kHome}}}, {}, {}, {}});
        EXPECT_EQ(map.keys_for({Action::press, 14, 33}), std::vector<int>{'D'});
        EXPECT_EQ(map.keys_for({Action::press, 12, 26}), std::vector<int>{key::kHome});
        EXPECT_EQ(map.keys_for({Action::press, 21, 17}), std::vector<int>{}) << "the menu is under the dialog";
        EXPECT_EQ(map.keys_for({Action::wheel_up, 0, 0}), std::vector<int>{}) << "and so is the wheel";
        {
            const ClickLayer message(map, any_click_is_a_key());
            for (const mouse::Event event : {mouse::Event{Action::press, 14, 33}, mouse::Event{Action::press, -1, -1},
                                             mouse::Event{Action::wheel_down, 5, 5}})
                EXPECT_EQ(map.keys_for(event), std::vector<int>{key::kUnlisted});
        }
        EXPECT_EQ(map.keys_for({Action::press, 12, 26}), std::vector<int>{key::kHome});
        field.set({});
        EXPECT_EQ(map.keys_for({Action::press, 12, 26}), std::vector<int>{});
    }
    EXPECT_EQ(map.keys_for({Action::press, 21, 17}), std::vector<int>{'P'});
    EXPECT_EQ(map.keys_for({Action::press, 14, 33}), std::vector<int>{});
}

TEST(ClickMap, EveryAreaAndLayerLeavesWithItsObject) {
    ClickMap map;
    {
        const ClickLayer screen(map, two_items());
        const ClickArea rows(map, {{{7, 17, 64, {key::kDown}}}, {}, {}, {}});
        const ClickLayer dialog(map);
    }
    EXPECT_TRUE(map.empty());
}

TEST(ClickedKeys, AreTakenAsTheyComeAgainstTheScreenOfThen) {
    HeadlessConsole console;
    ClickArea area(console.screen().clicks(), two_items());
    // Typed before the map changes, taken after: the click is the keys of the screen it acts on.
    console.type_keys({'x', press(21, 20), notch(Action::wheel_down), press(0, 0), 'y'});
    EXPECT_EQ(console.wait_key(1), 'x');
    area.set({{{21, 17, 27, {'F', 'G'}}}, {}, {}, {key::kDown, key::kDown}});
    std::vector<int> taken;
    for (int key_code; (key_code = console.wait_key(1)) != key::kNone;) taken.push_back(key_code);
    // A press on nothing is no key: the wait goes on to the next one.
    EXPECT_EQ(taken, (std::vector<int>{'F', 'G', key::kDown, key::kDown, 'y'}));
    EXPECT_EQ(console.last_key(), 'y');
}

TEST(ClickedKeys, AClickDuringAPauseForAnyKeyIsOneKey) {
    HeadlessConsole console;
    const ClickArea field(console.screen().clicks(),
                          {{{12, 26, 30, {key::kHome, key::kRight, key::kRight}}}, {}, {}, {}});
    console.type_keys({press(12, 28), 'a'});
    {
        const ClickLayer message(console.screen().clicks(), any_click_is_a_key());
        EXPECT_EQ(console.wait_key(3), key::kUnlisted);
    }
    EXPECT_EQ(console.wait_key(3), 'a');
    EXPECT_EQ(console.wait_key(3), key::kNone);
}

}  // namespace
}  // namespace kalendici::platform
