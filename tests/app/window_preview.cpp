// Shows one window of the shell and writes a picture of the screen around
// it, for looking at layouts by eye (scripts/screenshot runs it under Xvfb).
//   tessara_window_preview <setup|message|question|conflict> <out.png> [locale]

#include "app/ApplicationSetupView.h"
#include "app/CommonMessageBox.h"
#include "app/EditConflictDialog.h"
#include "app/LanguageManager.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {
// Pixels added on each side: a 400x300 window gives a picture of 448x348.
constexpr int kMargin = 24;

// Grabs from the screen and not from the widget, so whatever lies behind and around the window is
// in the picture. The window must already be shown and painted. Returns false when nothing was
// grabbed or the file could not be written.
bool grabAround(const QWidget* window, const QString& path)
{
    QScreen* screen = window->screen();
    const QRect area = window->frameGeometry().adjusted(-kMargin, -kMargin, kMargin, kMargin);
    const QPixmap shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    return !shot.isNull() && shot.save(path, "PNG");
}

// Uses the size the window has at this moment; a later resize would leave it off centre.
void centre(QWidget* window)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window->move(screen.center() - QPoint(window->width() / 2, window->height() / 2));
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Exit code 2 stands for wrong arguments, 1 for a picture that was not written and 0 for
    // success.
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <setup|message|question|conflict> <out.png> [locale]\n", argv[0]);
        return 2;
    }
    const QString window = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    // Loaded before any window is built, because texts are translated while a window is
    // constructed.
    if (argc > 3)
        LanguageManager::instance()->loadTranslation(QString::fromLocal8Bit(argv[3]));

    // A plain backdrop, so that the cut corners show against it.
    QWidget backdrop;
    // Shown first and as large as the screen, so the margin around the window has one even colour.
    backdrop.setWindowFlags(Qt::FramelessWindowHint);
    backdrop.setStyleSheet("background: #5b6b7c;");
    backdrop.setGeometry(QGuiApplication::primaryScreen()->geometry());
    backdrop.show();

    // Set inside the timer callbacks, which hold it by reference, and read once the window's event
    // loop has ended.
    bool saved = false;
    if (window == "setup") {
        ApplicationSetupView view;
        centre(&view);
        view.show();
        // The timer fires only while app.exec() runs. The delay gives the window time to appear
        // and paint before the grab, and quit() then lets main go on.
        QTimer::singleShot(800, [&]() {
            saved = grabAround(&view, out);
            app.quit();
        });
        app.exec();
    } else if (window == "message" || window == "question") {
        // The box is created inside the static calls below, so the hook, set beforehand, is the
        // only way to reach it here.
        CommonMessageBox::setShownHook([&](CommonMessageBox* box) {
            centre(box);
            // The hook returns before the timer fires, so box is captured by value. Naming box as
            // the context drops the callback if the box is destroyed first, and done() closes it
            // so that the call below can return.
            QTimer::singleShot(800, box, [&saved, box, out]() {
                saved = grabAround(box, out);
                box->done(0);
            });
        });
        if (window == "message") {
            CommonMessageBox::informationLines(nullptr, "Export finished", "42 images were exported.",
                                               "The files are in the folder chosen for the export.",
                                               "/home/clinic/exports/2024-03-01", QString(), 4);
        } else {
            CommonMessageBox::questionWithDetail(nullptr, "Unsaved changes",
                                                 "The report has changes that are not saved. Save them now?");
        }
    } else if (window == "conflict") {
        // The patient form's question after another workstation's save, with
        // the form's own field names.
        const auto field = [](const char* text) { return QCoreApplication::translate("LayeredPatientProfileDialog", text); };
        // The rows cover a short text, a translated choice and a text of several lines.
        EditConflictDialog dialog({{"lastName", field("Last name"), "Lindqvist", "Lind", false},
                                   {"gender", field("Gender"), field("Female"), field("Not Specified"), false},
                                   {"notes", field("Note"),
                                    "Contact lenses since 2019.\nDry at night, drops before sleep.",
                                    "Contact lenses since 2019.\nDrops twice a day; check again in three months.",
                                    true}});
        centre(&dialog);
        dialog.show();
        QTimer::singleShot(800, [&]() {
            saved = grabAround(&dialog, out);
            app.quit();
        });
        app.exec();
    } else {
        std::fprintf(stderr, "unknown window %s\n", argv[1]);
        return 2;
    }
    // Reached by all window kinds, so a failed grab and a failed PNG write end the same way.
    if (!saved) {
        std::fprintf(stderr, "no picture written\n");
        return 1;
    }
    // The path goes to standard output and errors to standard error, so a calling script can tell
    // them apart.
    std::printf("%s\n", qPrintable(out));
    return 0;
}
