pragma Singleton
import QtQuick 2.15

// The interface's style: every colour, font, size, character limit, icon path and timing constant
// of the views, read by name through AppStyle ("korvane.standard.style" 1.0). Nothing writes it.
// Input limits are one more than the longest accepted text where a validator reports "Too long".
Item {
    id: style

    readonly property string componentBackgroundColor: "#ffffff"
    readonly property string componentActiveColor: "#0085AD"
    readonly property string componentBorderColor: "#D5D8DE"
    readonly property string componentTextColor: "#595959"
    readonly property string componentErrorColor: "#BF0D3E"
    readonly property string componentHighlightColor: "#E5F4F9"
    readonly property string componentHighlightColor80: "#80E5F4F9"
    readonly property string componentPHColor: "#50EFDF94"
    readonly property string componentLFColor: "#25AEF566"
    readonly property string componentO2Color: "#251FC0F2"
    readonly property string componentColorTransparent: "transparent"
    readonly property string componentFontFamily: "Roboto"
    readonly property string genericComponentsHeader: "Roboto Light"
    readonly property string genericComponentsContent: "Roboto Thin"
    readonly property string genericComponentsArrow: "Roboto Bold"
    readonly property string componentFontWeightLight: "Font.Light"
    readonly property string componentFontWeight: "Font.Normal"
    readonly property int componentPixelSize: 20
    readonly property int componentPixelSizeSmall: 24
    readonly property int componentPixelSizeStd: 28
    readonly property int componentPixelSizeBig: 36
    readonly property int componentPixelSizeExtraBig: 48
    readonly property int componentRadius: 4
    readonly property int componentCheckboxSize: 36
    readonly property int componentIconSizeSmall: 40
    readonly property int componentTextLengthShort: 450
    readonly property int componentTextLength: 550
    readonly property int componentTextLengthMidium: 675
    readonly property int componentTextLong: 800
    readonly property int componentButtonSmall: 115
    readonly property int componentButtonMiddle: 150
    readonly property int componentButtonBig: 220
    readonly property int applicationWindowWidth: 1024
    readonly property int applicationWindowHeight: 600
    readonly property int statusBarWidth: 1024
    readonly property int statusBarHeight: 48
    readonly property int statusBarTopMargin: 552
    readonly property int homescreenWidth: 1024
    readonly property int homescreenHeight: 552
    readonly property int homescreenGridColumns: 3
    readonly property int homescreenGridRows: 3
    readonly property int genericGridItemShortcutWidth: 134
    readonly property int genericGridItemShortcutIconWidth: 80
    readonly property int genericGridItemMeasurmentViewWidth: 256
    readonly property int genericGridItemMeasurmentViewHeight: 232
    readonly property int sensorViewColums: 2
    readonly property int sensorViewColumsTwoChannelDevice: 1
    readonly property int sensorViewRows: 2
    readonly property int sensorViewColumSpacing: 5
    readonly property int sensorViewMinWidth: 472
    readonly property int sensorViewMinHeight: 248
    readonly property int sensorViewMaxWidth: 1008
    readonly property int sensorViewMaxHeight: 536
    readonly property int sensorViewPreferredWidth: 472
    readonly property int sensorViewPreferredHeight: 250
    readonly property string sensorViewNoSensorColor: "#F2F2F2"
    readonly property string sensorViewNoSensorTextColor: "#A6A6A6"
    readonly property int finishAutoReadHight: 80
    readonly property int finishAutoReadTopMargin: 470
    readonly property int finishAutoReadImageWidth: 40
    readonly property int finishAutoReadImageHeight: 40
    readonly property string genericAutoReadButtonColorActiv: componentActiveColor
    readonly property string genericAutoReadButtonColorInactiv: "#B3B3B3"
    readonly property string genericAutoReadButtonColorTimeout: "#E07B00"
    readonly property string genericAutoReadButtonPlayImage: "qrc:/core/assets/images/MeasurementScreen/ar_play_activ.svg"
    readonly property string genericAutoReadButtonStopImage: "qrc:/core/assets/images/MeasurementScreen/ar_stop_activ.svg"
    readonly property int popUpWidth: 760
    readonly property int popUpHeight: 424
    readonly property int genericConfirmationDialogWidth: 600
    readonly property int genericConfirmationDialogHeight: 200
    readonly property int infoPopUpTopMargin: 473
    readonly property int infoPopUpHight: 80
    readonly property int measurementHistoryDataTitleWidth: 207
    readonly property int measurementHistoryUserTitleWidth: 115
    readonly property int measurementHistoryMethodNameTitleWidth: 200
    readonly property int measurementHistorySampleIdTitleWidth: 180
    readonly property int textEditControlCharLimit: 257
    readonly property int defaultTextEditControlCharLimit: 33
    readonly property int userNameTextEditControlCharLimit: 11
    readonly property int passwordTextEditControlCharLimit: 57
    readonly property int tempPasswordTextEditControlCharLimit: 57
    readonly property int ntpServerTextEditControlCharLimit: 81
    readonly property int portNametextEditControlCharLimit: 21
    readonly property int completeNameTextEditControlCharLimit: 41
    readonly property int sensorNametextEditControlCharLimit: 33
    readonly property int storagePathTextEditControlCharLimit: 257
    readonly property int headerImportEditControlCharLimit: 60
    readonly property int calibrationIntervalTextEditControlCharLimit: 4
    readonly property int salinityCorrectionTextEditControlCharLimit: 5
    readonly property int cellConstantTextEditControlCharLimit: 5
    readonly property int manualTemperatureTextEditControlCharLimit: 5
    readonly property int debounceTimeout: 100
    readonly property int wakeUpGraceTime: 500
    readonly property int numberOfExportRecord: 100
    readonly property int dayStart: 1
    readonly property int monthStart: 1
    readonly property int yearStart: 2024
    readonly property int calibrationHistoryRecord: 10
    readonly property string manualTempCompensationIndicator: "(m)"
    readonly property real finishAutoReadBackgroundOpacity: 0.45
    readonly property int infoPopUpOpacity: 0
    readonly property string pxrTriangleBlackImage: "qrc:/core/assets/images/triangle_black.svg"
    readonly property string pxrTriangleRedImage: "qrc:/core/assets/images/triangle_red.svg"

    // The kit's own sizes and colours
    readonly property int textEditControlTitleHeight: 49
    readonly property int textEditControlContentTitleHeight: 47
    readonly property int textEditControlContentTitleMargin: 11
    readonly property int textEditControlRightMargin: 11
    readonly property int textEditControlContentTextEditLeftMargin: 11
    readonly property int textEditControlContentTextEditTopMargin: 20
    readonly property int textEditControlContentTextEditWidth: 629
    readonly property int textEditControlContentTextEditeHeight: 57
    readonly property int textEditControlContentTextLineHeight: 2
    readonly property int textEditControlWidth: 1024
    readonly property int textEditControlHeight: 550
    readonly property int genericFormInputFieldImageRightMargin: 10
    readonly property int genericFormInputFieldImageTopMargin: 6
    readonly property int genericFormInputFieldImageWidth: 32
    readonly property int genericFormInputFieldImageHeight: 32
    readonly property int completeUserNameTextEditControlElideCharLimit: 22
    readonly property int statusBarIconHeight: 32
    readonly property int statusBarIconWidth: 32
    readonly property string textColorError: "#ff0000"
    readonly property string wirelessStatusColorError: "#FF0303"
    readonly property string wirelessStatusColor: "#595959"
    readonly property string wirelessStatusColorDisabled: "#B3B3B3"
    readonly property int wirelessListTopMargin: 8
    readonly property int wirelessStatusBottomMargin: 4
    readonly property int wirelessStatusIconSpacing: 6
    readonly property int wirelessSpinnerSize: 40
    readonly property int wirelessRowPadding: 16
    readonly property int wirelessTypeWidth: 120
    readonly property int wirelessStatusTextSize: 24
    readonly property int wirelessTypeLeftMargin: 24
    readonly property int wirelessModelWidth: 330
    readonly property int wirelessModelLeftMargin: 32
    readonly property int wirelessSerialWidth: 350
    readonly property int wirelessSearchButtonWidth: 160
    readonly property int wirelessSearchButtonRadius: 4
    readonly property int wirelessSearchTextLeftMargin: 30
    readonly property int wirelessSearchIconLeftMargin: 14
    readonly property int wirelessSearchIconWidth: 15
    readonly property int wirelessSearchIconStartHeight: 20
    readonly property string genericGridItemShortcutBorderColor: "#80C4C4C4"
    readonly property string genericGridItemShortcutTextColor: "#80C4C4C4"
    readonly property string buttonSwitchColorOff: "#FFFFFF"
    readonly property string pxrNonDocRegionColor: componentBorderColor
    readonly property string pxrMarkingLineColor: "#000000"
    readonly property string pxrValueBarBorderColor: "#6F6F70"
    readonly property string pxrOutOfRangeValueColor: "#EB3324"
    readonly property string devModeTextColor: "#FFFFFF"
    readonly property string devModeRectColor: "#FF6B35"
    readonly property string devModeRectBorderColor: "#D94E28"
    readonly property string genericButtonHighlightedColor: componentActiveColor
    readonly property string genericButtonHighlightedTextColor: componentBackgroundColor
    readonly property string genericButtonColor: componentBackgroundColor
    readonly property string genericButtonTextColor: componentActiveColor
    readonly property string genericButtonBorderColor: componentActiveColor
    readonly property int genericButtonHeight: genericButton.buttonHeight
    readonly property int genericButtonWidth: 160
    readonly property int genericButtonRadius: componentRadius

    readonly property QtObject subViewHeader: QtObject {
        readonly property int height_: 106
        readonly property string fontFamily_: "Roboto Bold"
        readonly property int fontPixelSize_: 24
        readonly property string color_: componentTextColor
        readonly property int leftPadding_: 25
    }
    readonly property QtObject subViewFooter: QtObject {
        readonly property int height_: 67
        readonly property string color_: "#F2F3F5"
        readonly property int buttonHeight_: 52
        readonly property int buttonWidth_: 112
        readonly property string buttonFontFamily_: componentFontFamily
        readonly property int buttonFontPointSize_: 16
        readonly property string buttonTextColor_: componentTextColor
    }
    readonly property QtObject subView: QtObject {
        readonly property string textFontFamily_: "Roboto Thin"
        readonly property int textPixelSize_: 24
        readonly property string dualLineTextColorEnabled: componentActiveColor
        readonly property string dualLineTextColorDisabled: componentTextColor
        readonly property string dualLineTextColorDisabledOpacity: "#59595980"
        readonly property string dualLineTextColorEnabledOpacity: "#000000"
    }
    readonly property QtObject condCalibration: QtObject {
        readonly property int selectionFieldWidth: 690
        readonly property int selectionFieldHeight: 94
    }
    readonly property QtObject genericSubViewAreaWindow: QtObject {
        readonly property int leftMargin: 25
        readonly property int rightMargin: 30
        readonly property int contentAreaSpacing: 20
        readonly property int contentAreaComponentRightMargin: 30
        readonly property int contentAreaComponentHeight: 40
        readonly property string passiveBackgroundColor: componentBackgroundColor
        readonly property string passiveForegroundColor: componentTextColor
        readonly property string activeBackgroundColor: componentActiveColor
        readonly property string activeForegroundColor: componentBackgroundColor
        readonly property string activeBorderColor: componentActiveColor
        readonly property string passiveBorderColor: componentBorderColor
    }
    readonly property QtObject genericHeader: QtObject {
        readonly property int height: 88
        readonly property string fontFamily: componentFontFamily
        readonly property int fontPixelSize: 32
        readonly property string color: componentTextColor
        readonly property int leftPadding: genericSubViewAreaWindow.leftMargin
    }
    readonly property QtObject genericFooter: QtObject {
        readonly property int height: 68
        readonly property string color: "#F2F3F5"
        readonly property int buttonSpacing: 80
        readonly property int buttonRightMargin: 30
    }
    readonly property QtObject genericButton: QtObject {
        readonly property string borderColor: "#e5e6e8"
        readonly property int buttonHeight: 52
        readonly property int buttonWidth: 125
        readonly property int buttonFontPointSize: 16
        readonly property int buttonLargeFontPointSize: 32
        readonly property int buttonIconSize: 40
        readonly property int buttonRadius: 40
        readonly property string buttonColor: componentBackgroundColor
        readonly property string buttonColorHighlighted: componentActiveColor
        readonly property string buttonTextColorHighlighted: componentBackgroundColor
        readonly property string buttonTextColor: componentActiveColor
        readonly property string borderColorHighlighted: componentActiveColor
        readonly property string buttonFontFamily: componentFontFamily
    }
    readonly property QtObject hamburgerButton: QtObject {
        readonly property string enabledImage: "qrc:/core/assets/images/MeasurementScreen/hamburger.svg"
        readonly property string disabledImage: "qrc:/core/assets/images/MeasurementScreen/hamburger_grey.svg"
    }
    readonly property QtObject autoReadButton: QtObject {
        readonly property string playImage: "qrc:/core/assets/images/MeasurementScreen/play.svg"
        readonly property string stopImage: "qrc:/core/assets/images/MeasurementScreen/stop.svg"
    }
    readonly property QtObject slider: QtObject {
        readonly property string brightnessSmall: "qrc:/core/assets/images/brightness_low.svg"
        readonly property string brightnessBig: "qrc:/core/assets/images/brightness_high.svg"
    }
    readonly property QtObject iconPath: QtObject {
        readonly property string iconDropDownActive: "qrc:/core/assets/images/MeasurementScreen/dropDownActive.svg"
        readonly property string iconDropDownInactive: "qrc:/core/assets/images/MeasurementScreen/dropDownInactive.svg"
        readonly property string iconPageChangeBlue: "qrc:/core/assets/images/page_arrow_blue.png"
        readonly property string iconPageChangeGray: "qrc:/core/assets/images/page_arrow_gray.png"
        readonly property string iconRepeat: "qrc:/core/assets/images/Toastwindow/repeat.svg"
        readonly property string iconComment: "qrc:/core/assets/images/Toastwindow/comment.svg"
        readonly property string iconExport: "qrc:/core/assets/images/Toastwindow/export.svg"
        readonly property string iconResult: "qrc:/core/assets/images/Toastwindow/result.svg"
        readonly property string iconOk: "qrc:/core/assets/images/Toastwindow/ok.svg"
        readonly property string iconEye: "qrc:/core/assets/images/PW/eye_open.svg"
        readonly property string iconHome: "qrc:/core/assets/images/Statusbar/home.svg"
        readonly property string iconLogout: "qrc:/core/assets/images/Statusbar/logout.svg"
        readonly property string iconLogin: "qrc:/core/assets/images/Statusbar/login.svg"
        readonly property string iconLoginDisable: "qrc:/core/assets/images/Statusbar/login_disabled.svg"
        readonly property string iconUser: "qrc:/core/assets/images/Statusbar/user.svg"
        readonly property string iconUserDisabled: "qrc:/core/assets/images/Statusbar/user_disabled.svg"
        readonly property string iconManual: "qrc:/core/assets/images/Statusbar/manual.svg"
        readonly property string iconInformation: "qrc:/core/assets/images/Statusbar/info.svg"
        readonly property string iconSensorMenu: "qrc:/core/assets/images/Statusbar/sensor.svg"
        readonly property string iconEdit: "qrc:/core/assets/images/SystemSlider/edit.svg"
        readonly property string iconEditDisabled: "qrc:/core/assets/images/SystemSlider/edit_grau.svg"
        readonly property string iconDelete: "qrc:/core/assets/images/SystemSlider/delete.svg"
        readonly property string iconInfo: "qrc:/core/assets/images/SystemSlider/info.svg"
        readonly property string iconUnlock: "qrc:/core/assets/images/SystemSlider/unlock.svg"
        readonly property string iconLock: "qrc:/core/assets/images/SystemSlider/locked.svg"
        readonly property string iconAdd: "qrc:/core/assets/images/SystemSlider/add.svg"
        readonly property string iconAddDisabled: "qrc:/core/assets/images/SystemSlider/add_grey.svg"
        readonly property string iconDropDownBlueArrow: "qrc:/core/assets/images/down-arrow.png"
        readonly property string iconEditEnable: "qrc:/core/assets/images/SystemSlider/edit.svg"
        readonly property string iconPlayEnable: "qrc:/core/assets/images/SystemSlider/play_blue.svg"
        readonly property string iconPlayDisabled: "qrc:/core/assets/images/SystemSlider/play_grey.png"
        readonly property string iconPlayWithPlusEnable: "qrc:/core/assets/images/SystemSlider/play_with_plus.svg"
        readonly property string iconThreeDots: "qrc:/core/assets/images/Method/three_dots.svg"
        readonly property string iconApprove: "qrc:/core/assets/images/Method/approve.svg"
        readonly property string iconReview: "qrc:/core/assets/images/Method/review.svg"
        readonly property string iconResetFilter: "qrc:/core/assets/images/reset_filter.svg"
        readonly property string iconNoActivFilter: "qrc:/core/assets/images/no_active_filter.svg"
        readonly property string iconFilterDataActiv: "qrc:/core/assets/images/filter_date.svg"
        readonly property string iconFilterDataInactiv: "qrc:/core/assets/images/filter_date_grey.svg"
        readonly property string iconQrCode: "qrc:/core/assets/images/Calibration/qrCode02SensoreInfo.png"
        readonly property string iconInfoSameSizeAsError: "qrc:/core/assets/images/PopUp/info.svg"
        readonly property string iconError: "qrc:/core/assets/images/PopUp/warning.svg"
        readonly property string iconExportAudit: "qrc:/core/assets/images/export_audit.svg"
    }
}
