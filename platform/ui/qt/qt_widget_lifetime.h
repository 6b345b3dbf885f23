#pragma once
// A window's widget outliving the QApplication (a form held by a static, freed after the host):
// the application took the native window with it, and deleting the widget then would reach Qt's
// freed state, so it is left to the ending process.
#include <QApplication>
#include <memory>

namespace platform::ui {

template <class Widget>
void LeaveWidgetIfQtIsGone(std::unique_ptr<Widget>& widget) {
    if (QApplication::instance() == nullptr)
        static_cast<void>(widget.release());
}

}  // namespace platform::ui
