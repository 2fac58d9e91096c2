#pragma once

#include <QApplication>

// The program's application object: an exception that escapes an event handler is shown in
// an error box and the program goes on.
class CqvnApplication : public QApplication
{
    Q_OBJECT

public:
    CqvnApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    /// The standard exception box: the message (may be empty) with the application title.
    static void showException(const QString &message);
};
