#pragma once

#include <QString>

class QQmlApplicationEngine;

// The usage text of -h and --help, which open no screen.
extern const char* const WAIT_SCREEN_USAGE;

// True when the first argument asks for the usage text.
bool WaitScreenHelpAsked(int argc, char** argv);

// The text the busy screen shows: the first argument, underscores as blanks.
QString WaitScreenText(int argc, char** argv);

// Loads the busy screen and sets its text; false when the document yields no root object.
bool ShowWaitScreen(QQmlApplicationEngine& engine, const QString& text);
