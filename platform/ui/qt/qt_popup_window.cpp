/*
 * Gives a pop-up control its own Qt window. PopupWidget turns Qt's mouse, wheel, leave, paint and
 * resize events into the program's posted input and surface painting. QtPopupWindow is the
 * NativeWindow front the UI uses to place, show, repaint, shape and set the pointer of that
 * widget. Input handlers run through Guarded, so an exception raised by the control is reported
 * through Application and does not unwind into Qt. The widget has no Qt parent: QtPopupWindow owns
 * it, and releases it instead of deleting it once the QApplication is gone.
 */
#include "platform/ui/qt/qt_popup_window.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWheelEvent>
#include <QWindow>

#include "platform/ui/application.h"
#include "platform/ui/focus_state.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"
#include "platform/ui/qt/qt_keys.h"
#include "platform/ui/qt/qt_widget_lifetime.h"
#include "platform/ui/qt/qt_window.h"
#include "platform/ui/top_level.h"
#include "platform/ui/win_control.h"

namespace platform::ui {
namespace {

// Qt must not see our exceptions come through its event handlers: report them here.
template <class F>
void Guarded(TWinControl& control, F&& f) {
    try {
        f();
    } catch (...) {
        Application->HandleException(&control);
    }
}

TMouseButton ButtonFromQt(Qt::MouseButton b) {
    // Any other button, extra side buttons included, is taken as the left one.
    return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft;
}

TPoint PosOf(const QMouseEvent& e) {
    // position() is a floating point point in the widget's own coordinates; toPoint rounds it to
    // whole pixels.
    QPoint p = e.position().toPoint();
    return {p.x(), p.y()};
}

// No frame, kept above other windows, and never given the keyboard focus by the window system.
constexpr Qt::WindowFlags kPopupFlags =
    Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;

}  // namespace

PopupWidget::PopupWidget(TWinControl& control, QWidget* owner)
    : QWidget(nullptr, kPopupFlags), control_(control), surface_(*this, [&control] {
          // The surface calls this when it needs all of its pixels again: the control's whole
          // area, from 0,0 to its width and height, is invalidated through its top level.
          InvalidateTopLevel(control, Bounds(0, 0, control.Width(), control.Height()));
      }) {
    // Stacked with its form, but not owned by it: the pop-up's control frees this widget.
    if (owner != nullptr && owner->windowHandle() != nullptr) {
        // winId makes the native window exist now, so windowHandle() below is not null and the
        // transient parent is set before the first show.
        winId();
        windowHandle()->setTransientParent(owner->windowHandle());
    }
    // Showing the list must leave the form active, so its keys keep arriving.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The surface paints every pixel, so Qt need not clear the background before a paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

void PopupWidget::paintEvent(QPaintEvent* event) {
    // The top-level surface is looked up again at each paint, not held between paints.
    surface_.Paint(event->rect(), [this] { return TopLevelSurface(control_); });
}

void PopupWidget::mousePressEvent(QMouseEvent* event) {
    Guarded(control_, [&] {
        PostMouseDown(control_, ButtonFromQt(event->button()), ShiftFromQt(event->modifiers()),
                      PosOf(*event));
    });
}

// Our input tells double clicks itself, by the same rule on every host.
void PopupWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void PopupWidget::mouseReleaseEvent(QMouseEvent* event) {
    Guarded(control_, [&] {
        // On a release, buttons() no longer holds the button just let go, so the shift state shows
        // only the buttons still down.
        PostMouseUp(control_, ButtonFromQt(event->button()),
                    ShiftFromQt(event->modifiers(), event->buttons()), PosOf(*event));
    });
}

void PopupWidget::mouseMoveEvent(QMouseEvent* event) {
    Guarded(control_, [&] {
        PostMouseMove(control_, ShiftFromQt(event->modifiers(), event->buttons()), PosOf(*event));
    });
}

// The pop-up never holds the focus: the wheel turned over it goes, as the keys do, to the focused
// control of the active form, which hands it to the list it holds open.
void PopupWidget::wheelEvent(QWheelEvent* event) {
    TCustomForm* form = ActiveForm();
    // With no active form there is nobody to hand the wheel to, and the event is dropped.
    if (form == nullptr)
        return;
    // The pointer's screen position is turned into the active form's client coordinates, since the
    // wheel is posted to that form and not to the pop-up.
    const QPoint global = event->globalPosition().toPoint();
    // Only the vertical turn is used; a horizontal wheel posts a delta of 0.
    const int delta = event->angleDelta().y();
    Guarded(control_, [&] {
        PostMouseWheel(*form, ShiftFromQt(event->modifiers(), event->buttons()), delta,
                       form->ScreenToClient({global.x(), global.y()}));
    });
}

void PopupWidget::leaveEvent(QEvent*) {
    Guarded(control_, [&] { PostMouseLeave(control_); });
}

void PopupWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The surface is told after Qt has taken the new size, so it can match its pixels to it.
    surface_.WidgetResized();
}

QtPopupWindow::QtPopupWindow(TWinControl& control, QWidget* owner)
    : widget_(std::make_unique<PopupWidget>(control, owner)) {}

QtPopupWindow::~QtPopupWindow() {
    LeaveWidgetIfQtIsGone(widget_);
}

void QtPopupWindow::SetBounds(const TRect& bounds) {
    // The widget has no parent, so these bounds are screen coordinates.
    widget_->setGeometry(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
}

void QtPopupWindow::SetVisible(bool visible) {
    if (!visible) {
        widget_->hide();
        return;
    }
    widget_->show();
    // raise keeps the list above its form each time it is shown again.
    widget_->raise();
}

void QtPopupWindow::Present(const TRect& rect) {
    // Only schedules a repaint of the rectangle; the pixels reach the screen when Qt delivers the
    // paint event.
    widget_->update(rect.Left, rect.Top, rect.Width(), rect.Height());
}

bool QtPopupWindow::LendPixels(RasterImage& surface, int width, int height, std::uint32_t fill) {
    return widget_->Surface().Lend(surface, width, height, fill);
}

void QtPopupWindow::SetPointer(TCursor cursor) {
    // The same pointer mapping as form windows, image cursors included.
    widget_->setCursor(CursorFor(cursor));
}

}  // namespace platform::ui

namespace platform::ui {

void ApplyShape(QWidget& widget, const Region* shape) {
    if (shape == nullptr) {
        // A null shape removes the mask: the whole widget is drawn and clickable again.
        widget.clearMask();
        return;
    }
    QRegion mask;
    // The mask is the union of the region's rectangles.
    for (const TRect& r : shape->Rects()) mask += QRect(r.Left, r.Top, r.Width(), r.Height());
    widget.setMask(mask);
}

void QtPopupWindow::SetShape(const Region* shape) {
    ApplyShape(*widget_, shape);
}

}  // namespace platform::ui
