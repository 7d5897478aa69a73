#pragma once

#include <QString>

class QQmlApplicationEngine;

// The text the busy screen shows: the first argument, underscores as blanks.
QString WaitScreenText(int argc, char** argv);

// Loads the busy screen and sets its text; false when the document yields no root object.
bool ShowWaitScreen(QQmlApplicationEngine& engine, const QString& text);
