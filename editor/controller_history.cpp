// Undo history: edits within the commit interval become one step.
#include "editor_controller.h"

namespace brelo {

void EditorController::stateDidChange()
{
    scheduleRender();
    if (applyingHistory_) return;
    commitTimer_.start(); // restarts: a drag is one step
    updateUndoFlags(true);
}

void EditorController::cancelCommit() { commitTimer_.stop(); }

void EditorController::commitHistory()
{
    PhotoSession* session = activeSession();
    if (!session) return;
    if (history_.commit(*state_)) {
        session->state = *state_;
        refreshThumbnail(*session);
    }
    updateUndoFlags(false);
    emitChanged();
}

void EditorController::updateUndoFlags(bool pending)
{
    canUndo_ = history_.canStepBack() || pending;
    canRedo_ = !pending && history_.canStepForward();
}

void EditorController::undo()
{
    cancelCommit();
    commitHistory();
    if (!history_.canStepBack()) return;
    --history_.index;
    applyHistory();
}

void EditorController::redo()
{
    cancelCommit();
    commitHistory();
    if (!history_.canStepForward()) return;
    ++history_.index;
    applyHistory();
}

void EditorController::applyHistory()
{
    applyingHistory_ = true;
    state_ = share(history_.current()); // a new value even when equal: a detail patch no longer counts
    stateDidChange();
    applyingHistory_ = false;
    if (selectedLayerID_ && !findLayer(*state_, *selectedLayerID_)) selectedLayerID_.reset();
    updateUndoFlags(false);
    if (PhotoSession* session = activeSession()) {
        session->state = *state_;
        refreshThumbnail(*session);
    }
    emitChanged();
}

} // namespace brelo
