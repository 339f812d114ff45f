#pragma once

#include "edit_history.h"

#include "imaging/file_kinds.h"
#include "imaging/histogram.h"
#include "imaging/photo_sources.h"
#include "model/bitmap.h"
#include "model/edit_state.h"
#include "render/render_types.h"

#include <QByteArray>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brelo {

// Look key → thumbnail of that look on the photo.
using LookThumbnails = std::map<std::string, SharedBitmap>;

// The large source for detail rendering: loaded at most once per session, shared by
// everyone who waits for it; a failed load is not retried.
struct DetailSource {
    enum class Status { none, loading, loaded, failed };
    Status status = Status::none;
    SourceTexture texture;
    std::vector<std::function<void()>> waiting; // run when the load ends, either way
};

// One open photo. While it is the active one, the controller's live fields hold its
// edit, history, selection, render, histogram and look thumbnails.
struct PhotoSession {
    FileRef file;
    QByteArray bytes; // the file as read at opening (empty for raw), to decode larger sources
    int width = 0;    // full upright size
    int height = 0;
    SourceTexture preview;
    SharedBitmap original;
    SourceTexture thumbSource;
    int thumbWidth = 0;
    int thumbHeight = 0;
    bool raw = false;

    std::string id;
    EditState state;
    EditHistory history;
    std::optional<std::string> selectedLayerID;
    SharedBitmap rendered;
    SharedBitmap thumbnail;
    std::optional<Histogram> histogram;
    LookThumbnails presetThumbs;
    bool lookThumbnailsStarted = false;
    DetailSource detail;

    // The file name without folder and extension.
    std::string name() const { return fileBaseName(file.name); }
};

} // namespace brelo
