/*
 * Turns a mouse event into keys by searching the areas that belong to the last open layer. Areas
 * and layers draw their numbers from one counter, and the constructors and destructors of
 * ClickArea and ClickLayer add and remove them. Both keep a reference to the map, so the map must
 * outlive them.
 */
#include "platform/console/click_map.h"

#include <algorithm>

#include "platform/console/keys.h"

namespace kalendici::platform {

ClickTargets any_click_is_a_key() { return {{}, {key::kUnlisted}, {key::kUnlisted}, {key::kUnlisted}}; }

std::vector<int> ClickMap::keys_for(const mouse::Event& event) const {
    const int top = layers_.back();
    std::vector<int> keys;
    const auto append = [&keys](const std::vector<int>& more) { keys.insert(keys.end(), more.begin(), more.end()); };
    for (const Area& area : areas_) {
        if (area.layer != top) continue;
        switch (event.action) {
            case mouse::Action::press:
                // A region that is hit answers at once and drops the `elsewhere` keys gathered
                // from earlier areas; where regions overlap, the area added first wins.
                for (const ClickRegion& region : area.targets.regions)
                    if (region.row == event.row && event.column >= region.first_column &&
                        event.column <= region.last_column)
                        return region.keys;
                append(area.targets.elsewhere);
                break;
            case mouse::Action::wheel_up: append(area.targets.wheel_up); break;
            case mouse::Action::wheel_down: append(area.targets.wheel_down); break;
        }
    }
    return keys;
}

bool ClickMap::empty() const { return areas_.empty() && layers_.size() == 1; }

int ClickMap::open_layer() {
    layers_.push_back(next_id_++);
    return layers_.back();
}

// Erases by number, not from the back, so layers may close in any order. Layer 0 stays, because
// handed-out numbers start at 1, and back() therefore has a layer to find.
void ClickMap::close_layer(int layer) { std::erase(layers_, layer); }

int ClickMap::add_area(ClickTargets targets) {
    areas_.push_back({next_id_++, layers_.back(), std::move(targets)});
    return areas_.back().id;
}

void ClickMap::set_area(int id, ClickTargets targets) {
    for (Area& area : areas_)
        if (area.id == id) area.targets = std::move(targets);
}

void ClickMap::remove_area(int id) {
    std::erase_if(areas_, [id](const Area& area) { return area.id == id; });
}

ClickArea::ClickArea(ClickMap& map, ClickTargets targets) : map_(map), id_(map.add_area(std::move(targets))) {}

ClickArea::~ClickArea() { map_.remove_area(id_); }

void ClickArea::set(ClickTargets targets) { map_.set_area(id_, std::move(targets)); }

// The order of the members matters: the layer opens before area_ is made, so the area lands in the
// new layer.
ClickLayer::ClickLayer(ClickMap& map, ClickTargets targets)
    : map_(map), layer_(map.open_layer()), area_(map, std::move(targets)) {}

ClickLayer::~ClickLayer() { map_.close_layer(layer_); }

}  // namespace kalendici::platform
