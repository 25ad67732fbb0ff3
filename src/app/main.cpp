#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quilvas"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quilvas"));
    window.show();
    return app.exec();
}
