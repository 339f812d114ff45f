#pragma once

#include "adjustment_layer.h"
#include "basic_settings.h"
#include "crop_transform.h"

#include <memory>
#include <string>
#include <vector>

namespace brelo {

template <class T>
using Shared = std::shared_ptr<const T>;

template <class T>
Shared<T> share(T value)
{
    return std::make_shared<const T>(std::move(value));
}

// The whole non-destructive edit of one photo: an immutable value. Its parts are
// shared, so building a changed state copies only what changed (a slider copies the
// basic settings, a layer edit copies that one layer); comparison short-cuts on parts
// that are the same object.
struct EditState {
    Shared<BasicSettings> basic = defaultBasic();
    std::vector<Shared<AdjustmentLayer>> layers; // index 0 is the bottom layer, applied first
    CropTransform crop;

    // Structural equality; NaN is never equal to anything.
    bool operator==(const EditState& other) const;

private:
    static const Shared<BasicSettings>& defaultBasic();
};

// Identity (the same value) matters apart from equality: the view reuses work done
// for the very same state.
using SharedEditState = Shared<EditState>;

EditState defaultEditState();
inline bool deepEqual(const EditState& a, const EditState& b) { return a == b; }
bool isUnedited(const EditState& state);

// "2 adjustment layers · Basic", "No adjustments", in the current language.
std::string editSummary(const EditState& state);

} // namespace brelo
