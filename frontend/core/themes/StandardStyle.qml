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
    // Secrets and codes: a face in which I, l, 1 and O, 0 differ (fonts-dejavu-core).
    readonly property string codeFontFamily: "DejaVu Sans Mono"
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
    // A sensor value that is not a current reading is shown greyed.
    readonly property real notCurrentValueOpacity: 0.35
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
    readonly property int wirelessTypeWidth: 120
    readonly property int wirelessTypeLeftMargin: 24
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

    // palette, fonts and base sizes
    readonly property int contolBarVerticalLeftControlHeight: 88

    // status bar
    readonly property int statusBarLeftMarginRow1: 10
    readonly property int statusBarLeftMarginRow2: 180
    readonly property int statusBarRightMarginRow3: 10
    readonly property string statusBarBorderColor: componentBorderColor
    readonly property int statusBarPaddingRow: 8
    readonly property int statusBarRightMarginRow: 10
    readonly property int statusBarGenericButtonMAMargins: 4
    readonly property int statusBarGenericButtonSize: 40
    readonly property int statusBarGenericButtonRadius: 20
    readonly property int statusBarGenericButtonFontSize: 16
    readonly property int statusBarFontSize: 18
    readonly property string statusBarFontColor: componentTextColor
    readonly property int statusBarTextHeight: 24
    readonly property int statusBarIconSpaceLeft: 8
    readonly property int statusBarIconSpaceRight: 8
    readonly property int statusBarIconTextWidth: 120
    readonly property string statusBarIconTextColor: componentTextColor
    readonly property int statusBarTimeWidth: 160
    readonly property int statusBarTimeHeight: 24

    // drawer handles and the passive/active colour set
    readonly property int sliderTopWidth: 160
    readonly property int sliderTopHeight: 24
    readonly property int sliderWidth: 24
    readonly property int sliderHeight: 160
    readonly property string sliderBorderColor: componentActiveColor
    readonly property string sliderDisableBorderColor: componentBorderColor
    readonly property int sliderBorderRadius: 12
    readonly property int sliderTopMerge: 0
    readonly property int sliderMerge: 0
    readonly property int sliderIconHeight: 16
    readonly property int sliderIconWidth: 16
    readonly property int sliderLeftIconHeight: 16
    readonly property int sliderLeftIconWidth: 16
    readonly property int sliderButtonMarginChange: 24
    readonly property int sliderButtonMargin: 4
    readonly property string passiveBackgroundColor: genericSubViewAreaWindow.passiveBackgroundColor
    readonly property string passiveForegroundColor: genericSubViewAreaWindow.passiveForegroundColor
    readonly property string activeBackgroundColor: genericSubViewAreaWindow.activeBackgroundColor
    readonly property string activeForegroundColor: genericSubViewAreaWindow.activeForegroundColor
    readonly property string activeBorderColor: genericSubViewAreaWindow.activeBorderColor
    readonly property string passiveBorderColor: genericSubViewAreaWindow.passiveBorderColor

    // home screen tiles
    readonly property int homescreenRowLeftMergin: 48
    readonly property int homescreenRowRightMergin: 48
    readonly property int homescreenRowTopMergin: 24
    readonly property int homescreenRowBottomMergin: 24
    readonly property int homescreenRowSpacing: 16
    readonly property int homescreenColumnHeight: 504
    readonly property int homescreenColumnWidth: 256
    readonly property int homescreenColumnSpacing: 16
    readonly property int homescreenGridWidth: 450
    readonly property int homescreenGridHeight: 450
    readonly property int homescreenGridColumnSpaing: 24
    readonly property int homescreenGridRowSpacing: 24
    readonly property int genericGridItemShortcutHeight: genericGridItemShortcutWidth
    readonly property int genericGridItemShortcutImplicitHeight: genericGridItemShortcutWidth
    readonly property int genericGridItemShortcutImplicitWidth: genericGridItemShortcutWidth
    readonly property int genericGridItemShortcutIconHeight: genericGridItemShortcutIconWidth
    readonly property int genericGridItemShortcutTextMergin: 8
    readonly property int genericGridItemShortcutTextWidth: 126
    readonly property int genericGridItemShortcutIconWidthSmall: 48
    readonly property int genericGridItemShortcutIconHeighthSmall: 48
    readonly property int genericGridItemFontSize: 16
    readonly property int shortcutPagerIndicatorBottomMargin: 8
    readonly property int shortcutPagerIndicatorSpacing: 8
    readonly property int genericGridItemMeasurmentViewIconWidth: 120
    readonly property int genericGridItemMeasurmentViewIconHeight: 120
    readonly property int genericGridItemMeasurmentViewTextWidth: 240
    readonly property int genericGridItemMeasurmentViewTextMergin: 8

    // measurement and result screens
    readonly property int genericAutoReadButtonRadius: 30
    readonly property int genericAutoReadButtonHeight: 60
    readonly property int genericAutoReadButtonWidth: 180
    readonly property int genericAutoReadLeftMargin: 16
    readonly property int genericAutoReadButtonTextLeftMargin: 12
    readonly property int genericAutoReadButtonTextTopMargin: 4
    readonly property string genericAutoReadButtonTextFont: componentFontFamily
    readonly property int genericAutoReadButtonImageHeight: 40
    readonly property int genericAutoReadButtonImageWidth: 40
    readonly property int genericAutoReadButtonPosLeft: 16
    readonly property int genericAutoReadButtonPosTop: 16
    readonly property int genericAutoReadButtonSpacing: 8
    readonly property int sensorViewRadius: componentRadius
    readonly property int sensorViewMargin: 8
    readonly property int sensorViewRowSpacing: 5
    readonly property int sensorViewTopRowHeight: 48
    readonly property string noSensorColor: "#F2F2F2"
    readonly property string noSensorBorderColor: componentBorderColor
    readonly property string noSensorTextColorMethod: componentTextColor
    readonly property string noSensorTextColor: "#A6A6A6"
    readonly property int noSensorTextRightMargin: 16
    readonly property int noSensorTextPixelSize: componentPixelSizeSmall
    readonly property int sensorButtonHeight: 48
    readonly property int sensorButtonWidth: 48
    readonly property int sensorButtonRightMargin: 8
    readonly property int sensorButtonTopMargin: 8
    readonly property int sensorPreviewRadius: componentRadius
    readonly property int sensorChannelLeftMargin: 16
    readonly property int sensorChannelTopMargin: 8
    readonly property int sensorChannelRightMargin: 16
    readonly property int sensorPreviewUnitMargin: 8
    readonly property int sensorPreviewUnitSize: componentPixelSizeBig
    readonly property int sensorPreviewValueSize: 72
    readonly property int sensorPreviewTempSize: componentPixelSizeSmall
    readonly property int busyIndicatorLeftMargin: 16
    readonly property int busyIndicatorWidth: 48
    readonly property int busyIndicatorHeight: 48
    readonly property int textLeftMargin: 25
    readonly property string textFont: componentFontFamily
    readonly property int footerButtonHeight: genericButton.buttonHeight
    readonly property int footerButtonWidth: genericButton.buttonWidth
    readonly property int footerButtonFontSize: genericButton.buttonFontPointSize
    readonly property int finishAutoReadRightMargin: 16
    readonly property string finishAutoReadBorderColor: componentActiveColor
    readonly property string finishAutoReadBackgroundColor: componentHighlightColor
    readonly property int finishAutoReadokButtonWidth: 96
    readonly property int finishAutoReadokButtonLeftMargin: 16
    readonly property string finishAutoReadokButtonTextColor: componentActiveColor
    readonly property int nextButtonWidth: genericButton.buttonWidth
    readonly property string nextButtonTextColor: componentActiveColor
    readonly property int nextButtonFontSize: genericButton.buttonFontPointSize
    readonly property int backButtonWidth: genericButton.buttonWidth
    readonly property string backButtonTextColor: componentActiveColor
    readonly property int backButtonFontSize: genericButton.buttonFontPointSize
    readonly property string okButtonColor: componentActiveColor
    readonly property int scrollViewTopMargin: 10
    readonly property int scrollViewRightMargin: 30
    readonly property int scrollViewBottomPadding: 10
    readonly property int scrollViewColumnSpacing: 0
    readonly property int resultsDelegateHeight: 32
    readonly property int resultsDelegateLeftMargin: 20
    readonly property int resultsDelegateRowSpacing: 20
    readonly property string resultsDelegateTextColor: componentTextColor
    readonly property int resultsDelegateFontSize: componentPixelSize
    readonly property int resultsDelegateTextWidth: 300
    readonly property int resultsDelegateValueTextWidth: 600
    readonly property int targetDelegateCheckBoxHeight: componentCheckboxSize
    readonly property int targetDelegateCheckBoxWidth: componentCheckboxSize
    readonly property int targetDelegateHeight: 64
    readonly property int targetFontSize: componentPixelSizeSmall
    readonly property int targetDelegateTextWidth: 600
    readonly property int targetColumnSpacing: 8

    // form input fields
    readonly property string genericFormInputFieldTextColor: componentTextColor
    readonly property string genericFormInputFieldTextColorDisable: "#B3B3B3"
    readonly property int genericFormInputFieldSpacing: 8
    readonly property string genericFormInputFielsTextColorError: componentErrorColor
    readonly property int genericFormInputFieldPixelSizeTitle: componentPixelSize
    readonly property int genericFormInputFieldHeight: 94
    readonly property int genericFormInputFieldWidth: 690
    readonly property string genericFormInputFieldContentColor: componentTextColor
    readonly property string genericFormInputFieldContentColorDisable: "#B3B3B3"
    readonly property string genericFormInputFielsBorderColor: componentBorderColor
    readonly property string genericFormInputFielsBorderColorError: componentErrorColor
    readonly property int genericFormInputFieldContentHeight: 52
    readonly property string genericFormInputFieldLineColor: componentActiveColor
    readonly property string genericFormInputFieldLineColorDisable: componentBorderColor
    readonly property int genericFormInputFieldLineHeight: 2
    readonly property int genericFormInputFieldLineMergin: 4
    readonly property int genericFormInputFieldPixelSizeTextField: componentPixelSizeSmall
    readonly property int genericFormInputFieldPixelLeftMerginTextField: 16
    readonly property int genericFormInputFieldPixelLeftMerginTextField_oneLine: 16

    // selection controls
    readonly property int genericSelectionControlCaptionHight: 30
    readonly property int genericSelectionControlCaptionPixelSize: componentPixelSize
    readonly property real genericSelectionControlCaptionLetterSpacing: 0
    readonly property real genericSelectionControlCaptionLineHight: 1
    readonly property string genericSelectionControlCaptionColor: componentTextColor
    readonly property int genericSelectionControlBorderHight: 1
    readonly property string genericSelectionControlBorderColor: componentBorderColor
    readonly property int genericSelectionControlSelectionHight: 94
    readonly property int genericSelectionControlSelectionHight_oneLine: 64
    readonly property string genericSelectionControlSelectionColor: componentBackgroundColor
    readonly property int genericSelectionControlSelectionRadius: componentRadius
    readonly property int genericSelectionControlSelectionLeftMargin: 16
    readonly property real genericSelectionControlSelectionLineHight: 1
    readonly property real genericSelectionControlSelectionLetterSpacing: 0
    readonly property int genericSelectionControlSelectionPixelSize: componentPixelSizeSmall
    readonly property string genericSelectionControlSelectionTextColor: componentTextColor
    readonly property string genericSelectionControlSelectionTextColorDisable: "#B3B3B3"
    readonly property int genericSelectionControlSelectionRightMargin: 16
    readonly property int genericSelectionControlSelectionPointSize: 16
    readonly property string genericSelectionControlSelectionColorArrow: componentActiveColor
    readonly property string genericSelectionControlDisabledColorArrow: "#B3B3B3"

    // text-edit control
    readonly property string textEditControlBackgroundColor: componentBackgroundColor
    readonly property string textEditControlBackgroundBorderColor: componentBorderColor
    readonly property int textEditControlTitleWidth: 1000
    readonly property int textEditControlTitlePixelSize: componentPixelSizeStd
    readonly property string textEditControlTitleColor: componentTextColor
    readonly property int textEditControlContentTitleWidth: 1000
    readonly property int textEditControlContentTitlePixelSize: componentPixelSizeSmall
    readonly property string textEditControlContentTitleColor: componentTextColor
    readonly property int textEditControlContentTextEditeImplicitHeight: textEditControlContentTextEditeHeight
    readonly property int textEditControlContentTextEditImplicitWidth: textEditControlContentTextEditWidth
    readonly property string textEditControlContentTextEditColor: componentTextColor
    readonly property string textEditControlContentTextLineColor: componentActiveColor
    readonly property int textEditControlContentGenTextBoxPixelSize: componentPixelSizeSmall
    readonly property string textEditControlContentGenTextBoxColorCursor: componentActiveColor
    readonly property int textEditControlContentGenTextBoxLeftMargin: 8
    readonly property int textEditControlContentBtnCancelLeftMargin: 16
    readonly property int textEditControlContentBtnCancelHeight: genericButton.buttonHeight
    readonly property int textEditControlContentBtnCancelWidth: genericButton.buttonWidth
    readonly property int textEditControlContentBtnCancelPixelSize: componentPixelSize
    readonly property string textEditControlContentBtnCancelColor: componentBackgroundColor
    readonly property string textEditControlContentBtnCancelBorderColor: componentActiveColor
    readonly property int textEditControlContentBtnCancelBorderWidth: 1
    readonly property int textEditControlContentBtnCancelRadius: genericButton.buttonRadius
    readonly property int textEditControlContentBtnOKLeftMargin: 16
    readonly property int textEditControlContentBtnOKHeight: genericButton.buttonHeight
    readonly property int textEditControlContentBtnOKWidth: genericButton.buttonWidth
    readonly property int textEditControlContentBtnOKPixelSize: componentPixelSize
    readonly property string textEditControlContentBtnOKColor: componentActiveColor
    readonly property string textEditControlContentBtnOKBorderColor: componentActiveColor
    readonly property int textEditControlContentBtnOKBorderWidth: 1
    readonly property int textEditControlContentBtnOKRadius: genericButton.buttonRadius

    // calibration views
    readonly property int calibrationTitleLeftMergin: 25
    readonly property int calibrationTitleTopMergin: 16
    readonly property string calibrationTitleFamily: "Regular"
    readonly property string calibrationFont: componentFontFamily
    readonly property int calibrationSensorViewWidth: 472
    readonly property int calibrationSensorViewHeight: 250
    readonly property int calibrationSensorViewTopMergin: 16
    readonly property string calibrationTextColor: componentTextColor
    readonly property string calibrationTextColorPressed: componentBackgroundColor
    readonly property string calibrationDelegateBGColorPressed: componentActiveColor
    readonly property string calibrationDelegateBGColorNormal: componentBackgroundColor
    readonly property int o2CalibrationDelegateHeight: 64
    readonly property int o2CalibrationHeaderHeight: 48
    readonly property int o2CalibrationDelegateRightPadding: 16
    readonly property int o2CalibrationDelegateLeftMargin: 25
    readonly property int o2CalibrationScrollTopMargin: 10
    readonly property int o2CalibrationScrollRightMargin: 30
    readonly property int o2CalibrationScrollBottomPadding: 10
    readonly property int o2CalibrationScrollSpacing: 8
    readonly property int o2CalibrationScrollColumnTopMargin: 8
    readonly property int o2CalibrationScrollColumnLeftMargin: 25
    readonly property int o2CalibrationModelWidth: 400
    readonly property int o2CalibrationImageSize: 40
    readonly property int infoReportRowHeight: 40
    readonly property int infoReportcolumnSpacing: 16
    readonly property int infoReportMainAreaTopMargine: 16
    readonly property int infoReportMainAreaLeftMargine: 25
    readonly property int infoReportMainAreaHeight: 330
    readonly property int sensorImageHeight: 120
    readonly property int sensorImageWidth: 120
    readonly property int scrollViewLeftPadding: 25
    readonly property int calibrationSensorViewMainAreaWidth: 974
    readonly property int calibrationSensorViewMainAreaHeight: 330
    readonly property int calibrationSensorViewInfoWidth: 480
    readonly property int calibrationSensorViewInfoHeight: 300
    readonly property int calibrationSensorViewSmallTextValueWidth: 160
    readonly property int calibrationSensorViewLargeTextValueWidth: 300
    readonly property int calibrationSensorViewLargeTextValuePixelSize: componentPixelSizeExtraBig
    readonly property int calibrationSensorViewLargeTextValueLineCount: 1
    readonly property int calibrationSensorViewComponentsTopMargin: 16
    readonly property int calibrationSensorViewSingleTextWidth: 300
    readonly property int calibrationSensorViewInfoColumnSpacing: 16
    readonly property int calibrationSensorViewInfoRowSpacing: 8
    readonly property string calibrationProgressColor: componentActiveColor
    readonly property int calibrationProgressMainAreaWidth: 974
    readonly property int calibrationProgressMainAreaHeight: 200
    readonly property int calibrationProgressMainAreaBottomMargin: 16
    readonly property int calibrationProgressRowSpacing: 16
    readonly property int calibrationProgressBufferPointBottomMergin: 8
    readonly property int calibrationProgressBufferPointTopMergin: 8
    readonly property int calibrationProgressBufferPointSpacing: 16
    readonly property int calibrationProgressBufferPointRectangleHeight: 80
    readonly property int calibrationProgressBufferPointImageWidth: 40
    readonly property int calibrationProgressBufferPointImageHeight: 40
    readonly property int calibrationProgressBufferPointTextHeight: 30
    readonly property int calibrationProgressQrCodeImageWidth: 120
    readonly property int calibrationProgressQrCodeImageHeight: 120

    // history and audit-trail tables
    readonly property int measurementHistorySerachWidth: 300
    readonly property int measurementHistorySerachHeight: 48
    readonly property int measurementHistorySortArrowWidth: 16
    readonly property int measurementHistorySortArrowHeight: 16
    readonly property int measurementHistoryCheckboxHeight: componentCheckboxSize
    readonly property int measurementHistoryCheckboxWidth: componentCheckboxSize
    readonly property string measurementHistoryBlueTextColor: componentActiveColor
    readonly property int auditTrailIdTitleWidth: 70
    readonly property int auditTrailDateTitleWidth: 150
    readonly property int auditTrailUserTitleWidth: 110
    readonly property int auditTrailItemTitleWidth: 150
    readonly property int auditTrailEventTitleWidth: 130
    readonly property int auditTrailDescTitleWidth: 200
    readonly property int auditTrailCommentTitleWidth: 150
    readonly property int auditTrailCaptionPixelSize: componentPixelSize
    readonly property int auditTrailTitleRowSpacing: 4
    readonly property int auditTrailTitleListViewSpacing: 4
    readonly property int auditTrailListViewDelegateHight: 56
    readonly property int auditTrailDelegateFontSize: 16
    readonly property int auditTrailIconSize: 32

    // information pop-up and wireless sensor list
    readonly property int infoPopUpFontSize: componentPixelSize
    readonly property string infoPopUpBorderColor: componentBorderColor
    readonly property string infoPopUpBackgroundColor: componentBackgroundColor
    readonly property int wirelessHeaderPixelSize: componentPixelSizeSmall
    readonly property int wirelessStatusMessageLeftMargin: 25
    readonly property int wirelessBusyHeight: 40
    readonly property int wirelessDelegatePadding: 16
    readonly property int wirelessStatusWidth: 200
    readonly property int wirelessStatusPixelSize: 24
    readonly property int wirelessNameWidth: 330
    readonly property int wirelessNameLeftMargin: 32

    // slider control
    readonly property int brightnessSmallWidth: 24
    readonly property int brightnessSmallHeight: 24
    readonly property int brightnessBigWidth: 40
    readonly property int brightnessBigHeight: 40
    readonly property int genericSliderControlHeight: 64
    readonly property int genericSliderGrooveWidth: 600
    readonly property int genericSliderGrooveHeight: 8
    readonly property int genericSliderHandleWidth: 40
    readonly property int genericSliderHandleHeight: 40

    // application constants and common components
    readonly property int historyButtonIconRightMargin: 16
    readonly property int sensorQualityImageTopMargin: 8
    readonly property int calibrationCheckButtonRightMargin: 30
    readonly property int confirmationPopupImageSize: 64
    readonly property int confirmationPopupBusyIndicatorSize: 64
    readonly property int confirmationPopupMessageMargin: 24
    readonly property int buttonSwitchWidth: 80
    readonly property int buttonSwitchHeight: 40
    readonly property int buttonSwitchRectWidth: 72
    readonly property int buttonSwitchRectHeight: 36
    readonly property int buttonSwitchRadius: 18
    readonly property int buttonSwitchRightMargin: 30
    readonly property int buttonSwitchKnobSize: 30
    readonly property int buttonSwitchKnobRadius: 15
    readonly property int buttonSwitchKnobMergin: 3
    readonly property string buttonSwitchColorOn: componentActiveColor
    readonly property int genericCheckBoxSize: componentCheckboxSize
    readonly property int genericConfirmationDialogButtonHeight: genericButton.buttonHeight
    readonly property int genericDocGalleryCellWidth: 300
    readonly property int genericDocGalleryCellHeight: 220
    readonly property int genericDocGalleryPadding: 16
    readonly property int genericDropDownListHeight: 300
    readonly property int genericDropDownListWidth: 400
    readonly property int genericDropDownMenuHeight: 56
    readonly property int genericDropDownMenuWidth: 300
    readonly property int genericDropDownMenuAreaWidth: 320
    readonly property int genericDropDownMenuIconSize: 32
    readonly property int genericInlineIconButtonSize: 40
    readonly property int genericImageWidth: 40
    readonly property int genericImageHeight: 40
    readonly property color blackScreenGuardColor: Qt.rgba(0, 0, 0, 1)

    // settings rows and switches
    readonly property string one_LineComponentBackgroundColor: componentBackgroundColor
    readonly property string one_LineComponentBorderColor: componentBorderColor
    readonly property string one_LineComponentTextColor: componentTextColor
    readonly property string one_LineComponentFontFamily: componentFontFamily
    readonly property int one_LineComponentContentWidth: 969
    readonly property int one_LineComponentContentHight: 64
    readonly property int one_LineComponentFontSize: componentPixelSizeSmall
    readonly property int one_LineComponentMergin: 16
    readonly property int one_LineComponentSwitchWidth: 120
    readonly property int one_LineComponentSwitchWidthText: 800
    readonly property int one_LineComponentSwitchButtonWidth: buttonSwitchRectWidth
    readonly property int one_LineComponentSwitchButtonHeight: buttonSwitchRectHeight
    readonly property int one_LineComponentSwitchButtonRadius: buttonSwitchRadius
    readonly property int one_LineComponentSwitchButtonKnobWidth: buttonSwitchKnobSize
    readonly property int one_LineComponentSwitchButtonKnobHeight: buttonSwitchKnobSize
    readonly property int one_LineComponentSwitchButtonKnobRadius: buttonSwitchKnobRadius
    readonly property int one_LineComponentSwitchButtonKnobMergin: buttonSwitchKnobMergin
    readonly property int componentMenuObjectHeight: 56
    readonly property int componentMenuObjectWidth: 300
    readonly property int componentMenuWidth: 320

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
