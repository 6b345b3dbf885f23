/*
 * Sends an undo's failure at a normal scope end to the runtime's exception report.
 */
#include "platform/rtl/scope_exit.h"

#include "platform/rtl/runtime.h"

namespace scope_detail {

void ReportUndoFailure(std::exception_ptr error) noexcept {
    platform::Runtime().Exceptions.Report(nullptr, std::move(error));
}

}  // namespace scope_detail
