/*
 * Sets up the application and its translator, shows the main window and runs the event loop until
 * it quits.
 */
#include "mainwindow.h"
#include "startup.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QTranslator translator;
    setUpApplication(&translator);

    MainWindow mainWindow;
    mainWindow.show();

    return application.exec();
}
