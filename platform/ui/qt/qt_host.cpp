#include "platform/ui/qt/qt_host.h"

#include <QApplication>

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/qt/qt_clipboard.h"
#include "platform/ui/qt/qt_image_codec.h"
#include "platform/ui/qt/qt_window.h"
#include "platform/ui/qt/qt_window_system.h"

namespace platform::ui {
namespace {
QtImageCodec& Codec() {
    static auto* codec = new QtImageCodec();
    return *codec;
}
}  // namespace

// Qt's globals (its list of input devices among them) are made lazily and freed by the exit's
// static destructors, newest first: a host held by a static, made before some of them, would free
// its QApplication after them. So the thread that made the QApplication tears Qt down as it ends:
// on exit its thread-local objects go before any static one, while Qt's globals are all there.
class QtHost::Impl {
  public:
    Impl(int& argc, char** argv) {
        if (QApplication::instance() == nullptr) {
            app = std::make_unique<QApplication>(argc, argv);
            threadEnd.impl = this;
        }
        SetWindowSystem(system.get());
        SetClipboardStore(clipboard.get());
        InstallQtImageCodec();
    }
    ~Impl() {
        if (threadEnd.impl == this)
            threadEnd.impl = nullptr;
        TearDown();
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

  private:
    // Once: the host ends where it was made (its thread ending first) or when it is destroyed.
    void TearDown() {
        if (tornDown)
            return;
        tornDown = true;
        // Forms hold Qt windows: they go while Qt is still there.
        Application->DestroyForms();
        SetClipboardStore(nullptr);
        SetWindowSystem(nullptr);
        // Their fonts and painters before the QApplication.
        clipboard.reset();
        system.reset();
        app.reset();
    }
    struct ThreadEnd {
        Impl* impl = nullptr;
        ~ThreadEnd() {
            if (impl != nullptr)
                impl->TearDown();
        }
    };
    static thread_local ThreadEnd threadEnd;

    std::unique_ptr<QApplication> app;
    std::unique_ptr<QtWindowSystem> system = std::make_unique<QtWindowSystem>();
    std::unique_ptr<QtClipboard> clipboard = std::make_unique<QtClipboard>();
    bool tornDown = false;
};

thread_local QtHost::Impl::ThreadEnd QtHost::Impl::threadEnd;

QtHost::QtHost(int& argc, char** argv) : impl_(std::make_unique<Impl>(argc, argv)) {}

QtHost::~QtHost() = default;

void InstallQtImageCodec() {
    SetImageCodec(&Codec());
}

RasterImage GrabHostWindow(TCustomForm& form) {
    auto* window = dynamic_cast<QtWindow*>(form.Native());
    if (window == nullptr)
        return {};
    QImage img = window->Widget().grab().toImage().convertToFormat(QImage::Format_ARGB32);
    RasterImage out(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(img.constScanLine(y));
        std::copy(row, row + img.width(), out.Row(y));
    }
    return out;
}

}  // namespace platform::ui
