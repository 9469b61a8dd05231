#include "app/CommandLine.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    {
        QCoreApplication probe(argc, argv);
        const int status = RunHeadlessCommand(QCoreApplication::arguments());
        if (status >= 0)
            return status;
    }
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tesmor"));
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
