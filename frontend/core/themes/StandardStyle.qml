pragma Singleton
import QtQuick 2.15

// The interface's style: colours, fonts, sizes, character limits and icon paths of the views.
QtObject {
    // On-screen keyboard
    readonly property int debounceTimeout: 100

    // Generic components
    readonly property string componentFontFamily: "Roboto"
    readonly property int componentPixelSizeBig: 36
    readonly property int componentPixelSizeStd: 28
    readonly property int componentPixelSizeSmall: 24
    readonly property color componentTextColor: "#595959"
    readonly property color componentBackgroundColor: "#ffffff"
    readonly property color componentActiveColor: "#0085AD"
    readonly property color componentErrorColor: "#BF0D3E"
    readonly property int componentTextLength: 550

    // Text-edit popup
    readonly property int textEditControlWidth: 1024
    readonly property int textEditControlHeight: 550
    readonly property int textEditControlCharLimit: 257
    readonly property int textEditControlTitleHeight: 49
    readonly property int textEditControlContentTitleHeight: 47
    readonly property int textEditControlContentTitleMargin: 11
    readonly property int textEditControlRightMargin: 11
    readonly property int textEditControlContentTextEditLeftMargin: 11
    readonly property int textEditControlContentTextEditTopMargin: 20
    readonly property int textEditControlContentTextEditWidth: 629
    readonly property int textEditControlContentTextEditeHeight: 57
    readonly property int textEditControlContentTextLineHeight: 2

    // Form input fields
    readonly property int genericFormInputFieldImageRightMargin: 10
    readonly property int genericFormInputFieldImageTopMargin: 6
    readonly property int genericFormInputFieldImageWidth: 32
    readonly property int genericFormInputFieldImageHeight: 32

    // Footer buttons
    readonly property color genericButtonHighlightedColor: "#0085AD"
    readonly property color genericButtonHighlightedTextColor: "#ffffff"
    readonly property color genericButtonColor: "#ffffff"
    readonly property color genericButtonTextColor: "#0085AD"
    readonly property color genericButtonBorderColor: "#0085AD"
    readonly property int genericButtonHeight: 57
    readonly property int genericButtonWidth: 160
    readonly property int genericButtonRadius: 4

    // Status bar
    readonly property int statusBarIconHeight: 32
    readonly property int statusBarIconWidth: 32
}
