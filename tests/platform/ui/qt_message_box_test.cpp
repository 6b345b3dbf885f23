// The Qt host's message box: Enter and Escape answer it as its buttons say, and a request to end
// the program (what SIGTERM and SIGINT leave) closes it as cancelled, with no key pressed.
#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include "platform/os/termination_signals.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "tests/support/qt_host_test.h"

namespace {

class QtMessageBoxTest : public QtHostTest {
  protected:
    // Presses key on the box once it shows.
    static void PressOnceShown(int key) {
        auto* look = new QTimer();
        QObject::connect(look, &QTimer::timeout, look, [look, key] {
            QWidget* box = QApplication::activeModalWidget();
            if (box == nullptr)
                return;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            QCoreApplication::sendEvent(box, &press);
            QCoreApplication::sendEvent(box, &release);
            look->deleteLater();
        });
        look->start(10);
    }
};

TEST_F(QtMessageBoxTest, EnterAndEscapeAnswerAsTheButtonsSay) {
    struct Case {
        unsigned flags;
        int key;
        int answer;
    };
    for (const Case& c : {Case{MB_OK, Qt::Key_Return, IDOK}, Case{MB_OK, Qt::Key_Escape, IDOK},
                          Case{MB_OKCANCEL | MB_ICONQUESTION, Qt::Key_Return, IDOK},
                          Case{MB_OKCANCEL | MB_ICONQUESTION, Qt::Key_Escape, IDCANCEL},
                          Case{MB_YESNO, Qt::Key_Return, IDYES}, Case{MB_YESNO, Qt::Key_Escape, IDNO}}) {
        PressOnceShown(c.key);
        EXPECT_EQ(Application->MessageBox("Очистить выделенные ячейки?", "Confirm", c.flags), c.answer)
            << "flags " << c.flags << ", key " << c.key;
    }
}

TEST_F(QtMessageBoxTest, ARequestToEndClosesTheBoxAsCancelledAndStaysForTheLoop) {
    for (unsigned flags : {MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOALL}) {
        platform::RequestTermination(SIGTERM);
        EXPECT_EQ(Application->MessageBox("Строка \"x\" не найдена.", "Find", flags), IDCANCEL) << flags;
        // The request is still there for the loop that answers it.
        EXPECT_EQ(platform::TakeTerminationRequest(), SIGTERM) << flags;
    }
}

}  // namespace
