#pragma once

#include <QObject>

// Key codes of the on-screen keyboard for QML ("KeyEnums"): characters' code points (letters as
// upper case), Qt's Backspace and Shift, and 257 for the mode key.
class VKeyBoardKeyEnumClass : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    enum VKeyboardKeyEnum {
        VKeyboardKey_A = 65, VKeyboardKey_B, VKeyboardKey_C, VKeyboardKey_D, VKeyboardKey_E,
        VKeyboardKey_F, VKeyboardKey_G, VKeyboardKey_H, VKeyboardKey_I, VKeyboardKey_J,
        VKeyboardKey_K, VKeyboardKey_L, VKeyboardKey_M, VKeyboardKey_N, VKeyboardKey_O,
        VKeyboardKey_P, VKeyboardKey_Q, VKeyboardKey_R, VKeyboardKey_S, VKeyboardKey_T,
        VKeyboardKey_U, VKeyboardKey_V, VKeyboardKey_W, VKeyboardKey_X, VKeyboardKey_Y,
        VKeyboardKey_Z,
        VKeyboardKey_0 = 48, VKeyboardKey_1, VKeyboardKey_2, VKeyboardKey_3, VKeyboardKey_4,
        VKeyboardKey_5, VKeyboardKey_6, VKeyboardKey_7, VKeyboardKey_8, VKeyboardKey_9,
        VKeyboardKey_BackSpace = Qt::Key_Backspace,
        VKeyboardKey_Exclam = 33,
        VKeyboardKey_QuoteDbl = 34,
        VKeyboardKey_degree = 176,
        VKeyboardKey_Dollar = 36,
        VKeyboardKey_Percent = 37,
        VKeyboardKey_Ampersand = 38,
        VKeyboardKey_Slash = 47,
        VKeyboardKey_ParenLeft = 40,
        VKeyboardKey_ParenRight = 41,
        VKeyboardKey_Equal = 61,
        VKeyboardKey_Backspace = Qt::Key_Backspace,
        VKeyboardKey_Plus = 43,
        VKeyboardKey_Backslash = 92,
        VKeyboardKey_mu = 181,
        VKeyboardKey_At = 64,
        VKeyboardKey_Euro = 8364,
        VKeyboardKey_Question = 63,
        VKeyboardKey_Asterisk = 42,
        VKeyboardKey_less = 60,
        VKeyboardKey_Greater = 62,
        VKeyboardKey_Bar = 124,
        VKeyboardKey_Comma = 44,
        VKeyboardKey_NumberSign = 35,
        VKeyboardKey_AsciiTilde = 126,
        VKeyboardKey_AWithDoubleDot = 196,
        VKeyboardKey_OWithDoubleDot = 214,
        VKeyboardKey_UWithDoubleDot = 220,
        VKeyboardKey_aWithDoubleDot = 228,
        VKeyboardKey_oWithDoubleDot = 246,
        VKeyboardKey_uWithDoubleDot = 252,
        VKeyboardKey_BraceLeft = 123,
        VKeyboardKey_BraceRight = 125,
        VKeyboardKey_BracketLeft = 91,
        VKeyboardKey_BracketRight = 93,
        VKeyboardKey_Period = 46,
        VKeyboardKey_Minus = 45,
        VKeyboardKey_Shift = Qt::Key_Shift,
        VKeyboardKey_Semicolon = 59,
        VKeyboardKey_Underscore = 95,
        VKeyboardKey_Space = 32,
        VKeyboardKey_AsciiCircum = 94,
        VKeyboardKey_Colon = 58,
        VKeyboardKey_AbcAndSym = 257,
    };
    Q_ENUM(VKeyboardKeyEnum)
};
