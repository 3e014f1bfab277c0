// Writes a picture of the whole screen of the X display it runs on, other
// programs' windows included (scripts/screenshot uses it to look at the
// running program under Xvfb). Not a test.
//   tessara_screen_grab <out.png>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <out.png>\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap shot = screen ? screen->grabWindow(0) : QPixmap();
    if (shot.isNull() || !shot.save(out, "PNG")) {
        std::fprintf(stderr, "no picture written\n");
        return 1;
    }
    std::printf("%s\n", qPrintable(out));
    return 0;
}
