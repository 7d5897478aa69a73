import QtQuick 2.15
import QtTest 1.15
import korvane.standard.style 1.0
import "qrc:/core/themes"
import "styleKeys.js" as StyleKeys

// The style reads the same through AppStyle and through its folder.
Item {
    TestCase {
        name: "Style"

        function test_sameValuesBothWays() {
            compare(AppStyle.homescreenHeight, 552)
            compare(StandardStyle.homescreenHeight, 552)
            compare(AppStyle.passwordTextEditControlCharLimit, 57)
            compare(AppStyle.userNameTextEditControlCharLimit, 11)
            compare(AppStyle.genericButton.buttonHeight, 52)
            compare(AppStyle.genericHeader.leftPadding, 25)
            compare(AppStyle.subViewFooter.buttonTextColor_, AppStyle.componentTextColor)
            compare(AppStyle.iconPath.iconEye, "qrc:/core/assets/images/PW/eye_open.svg")
            compare(AppStyle.debounceTimeout, 100)
        }

        // Every binding key of the views is a property of the style, with a value.
        function test_everyBindingKeyHasAValue() {
            compare(StyleKeys.ownKeys.length, 500)
            const absent = StyleKeys.ownKeys.filter(key => AppStyle[key] === undefined || AppStyle[key] === null)
            compare(absent.join(", "), "")
            for (const group in StyleKeys.groupKeys) {
                const missing = StyleKeys.groupKeys[group].filter(key => AppStyle[group][key] === undefined)
                compare(missing.join(", "), "", group)
            }
            compare(AppStyle.statusBarBorderColor, AppStyle.componentBorderColor)
            compare(AppStyle.genericButton.buttonColorHighlighted, AppStyle.componentActiveColor)
        }

        // Every icon path of the style is a picture of the core tree.
        function test_iconsExist() {
            const paths = [AppStyle.pxrTriangleBlackImage, AppStyle.pxrTriangleRedImage,
                           AppStyle.hamburgerButton.enabledImage, AppStyle.autoReadButton.stopImage,
                           AppStyle.slider.brightnessBig]
            for (const key in AppStyle.iconPath) {
                if (key.startsWith("icon") && typeof AppStyle.iconPath[key] === "string")
                    paths.push(AppStyle.iconPath[key])
            }
            verify(paths.length >= 48, "paths: " + paths.length)
            for (let i = 0; i < paths.length; ++i) {
                const image = Qt.createQmlObject("import QtQuick 2.15; Image { source: \"" + paths[i] + "\" }", this)
                verify(image.status === Image.Ready, "status " + image.status + " of " + paths[i])
                image.destroy()
            }
        }

        // The filter reset and the date filter sit side by side: they are told apart by their pictures.
        function test_resetAndDateFilterIconsDiffer() {
            const texts = {}
            for (const url of [AppStyle.iconPath.iconResetFilter, AppStyle.iconPath.iconFilterDataActiv]) {
                const request = new XMLHttpRequest()
                request.onreadystatechange = function() {
                    if (request.readyState === XMLHttpRequest.DONE) texts[url] = request.responseText
                }
                request.open("GET", url)
                request.send()
            }
            tryVerify(() => Object.keys(texts).length === 2)
            verify(texts[AppStyle.iconPath.iconResetFilter].length > 0)
            verify(texts[AppStyle.iconPath.iconResetFilter] !== texts[AppStyle.iconPath.iconFilterDataActiv])
        }

        // A password field takes a 57th character, and its validator then reports "Too long".
        function test_passwordLimitIsOneAboveTheLongest() {
            const validator = Qt.createQmlObject("import QtCustom 1.0; EmptyTextFieldValidator { maxLength: "
                                                 + AppStyle.passwordTextEditControlCharLimit + "; skipFirstNvalidationCalls: 0 }",
                                                 this)
            const input = Qt.createQmlObject("import QtQuick 2.15; TextInput {}", this)
            input.maximumLength = AppStyle.passwordTextEditControlCharLimit
            input.validator = validator
            input.text = "x".repeat(56)
            verify(!validator.hasError)
            input.text = "x".repeat(57)
            compare(input.text.length, 57)
            verify(validator.hasError)
            compare(validator.errorMessage, "Too long")
        }
    }
}
