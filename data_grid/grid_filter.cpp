/*
 * Publishes Local and Visible, both defaulting to false, names the grid's component as owner, and
 * copies both settings between filters. Changing Visible goes through the grid host: hiding the
 * row first stops filter editing, then the layout is refreshed, and the editors too in editor
 * mode.
 */
#include "data_grid/grid_filter.h"

#include "data_grid/grid_filter_host.h"

const TPropertyList& TSTDBGridEhFilter::Published() {
    using F = TSTDBGridEhFilter;
    static const TPropertyList list = TPublish<F>(TPersistent::Published())
                                          .Boolean("Local", &F::Local, &F::SetLocal)
                                          .Default(false)
                                          .Boolean("Visible", &F::Visible, &F::SetVisible)
                                          .Default(false);
    return list;
}

TPersistent* TSTDBGridEhFilter::GetOwner() const {
    return grid_ != nullptr ? grid_->GridComponent() : nullptr;
}

void TSTDBGridEhFilter::Assign(const TPersistent& Source) {
    const auto* source = dynamic_cast<const TSTDBGridEhFilter*>(&Source);
    if (source == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    // Visible goes through its setter so the grid follows the change; Local is only stored.
    SetVisible(source->visible_);
    local_ = source->local_;
}

void TSTDBGridEhFilter::SetVisible(bool Value) {
    if (Value == visible_)
        return;
    visible_ = Value;
    if (grid_ == nullptr)
        return;
    if (!Value)
        grid_->StopFilterEditing();
    grid_->RefreshLayout();
    if (grid_->GridEditorMode())
        grid_->RefreshEditors();
}
