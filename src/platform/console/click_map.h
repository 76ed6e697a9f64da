// What the mouse stands for on the screen as it is shown: regions of cells and the keys that a
// press of the button there would be, and the keys of a notch of the wheel. The screens set it
// from the tables that place their items; the console turns each mouse event into these keys
// when the program takes it from the type-ahead buffer, so that nothing above the console
// knows about mice and a click does exactly what its keys do.
#pragma once

#include <vector>

#include "platform/console/mouse_event.h"

namespace kalendici::platform {

// A press on the cells row, first_column..last_column stands for `keys`.
struct ClickRegion {
    int row = 0;
    int first_column = 0;
    int last_column = 0;
    std::vector<int> keys;
};

// What one part of a screen takes from the mouse.
struct ClickTargets {
    std::vector<ClickRegion> regions;
    // A press on none of the regions of the layer in force, on the screen or beside it.
    std::vector<int> elsewhere;
    // One notch of the wheel away from the user, and one toward them.
    std::vector<int> wheel_up;
    std::vector<int> wheel_down;
};

// Every press, anywhere, and every notch of the wheel is one key without a code of its own:
// while the screen only waits, the mouse ends the wait as a key does.
ClickTargets any_click_is_a_key();

class ClickMap {
public:
    // The keys the event stands for in the layer on top, in order; none when it stands for
    // nothing there.
    std::vector<int> keys_for(const mouse::Event& event) const;
    // True when no area of any layer takes the mouse.
    bool empty() const;

private:
    friend class ClickLayer;
    friend class ClickArea;
    struct Area {
        int id;
        int layer;
        ClickTargets targets;
    };

    int open_layer();
    void close_layer(int layer);
    int add_area(ClickTargets targets);
    void set_area(int id, ClickTargets targets);
    void remove_area(int id);

    std::vector<Area> areas_;
    // The open layers, the first one always there; the last one is in force.
    std::vector<int> layers_{0};
    int next_id_ = 1;
};

// One part of the targets of the layer that is on top when it is made, replaced whole by set()
// and gone with the object.
class ClickArea {
public:
    explicit ClickArea(ClickMap& map, ClickTargets targets = {});
    ~ClickArea();
    ClickArea(const ClickArea&) = delete;
    ClickArea& operator=(const ClickArea&) = delete;

    void set(ClickTargets targets);

private:
    ClickMap& map_;
    int id_;
};

// A layer over what the mouse took so far (a dialog over the list, a message over a dialog):
// while it lives only the areas made in it count, and the mouse does nothing anywhere else.
// `targets` is its first area.
class ClickLayer {
public:
    explicit ClickLayer(ClickMap& map, ClickTargets targets = {});
    ~ClickLayer();
    ClickLayer(const ClickLayer&) = delete;
    ClickLayer& operator=(const ClickLayer&) = delete;

private:
    ClickMap& map_;
    int layer_;
    ClickArea area_;
};

}  // namespace kalendici::platform
