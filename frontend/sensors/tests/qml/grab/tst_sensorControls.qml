import QtQuick 2.15
import QtTest 1.15
import SensorStandardQualityType.enum 1.0
import "qrc:/sensorfrontend/qml"
import "../../../../core/tests/qmlsupport"

// The channel badge and the quality gauge: what each shows, and one picture per state.
Item {
    id: window
    width: 480
    height: 360

    Rectangle { anchors.fill: parent; color: "#ffffff" }

    Row {
        id: badges
        x: 10
        y: 10
        spacing: 10
        ChannelInfoControl { id: wired; currentSelectedChannel: "B" }
        ChannelInfoControl { id: wireless; currentSelectedChannel: "ZOV" }
        ChannelInfoControl { id: empty }
    }

    Row {
        id: gauges
        x: 10
        y: 60
        spacing: 8
        visible: false
        SensorQualityControl { id: gauge; isHmk: false }
    }

    TestCase {
        id: pictureCase
        PictureCheck { id: pictures; testCase: pictureCase }
        name: "SensorControls"
        when: windowShown

        function save(item, name, expected) {
            pictures.shot(item, name, expected)
            return grabImage(item)
        }

        function child(root, name) { return findChild(root, name) }

        function test_channelBadges() {
            compare(child(wired, "channel").visible, true)
            compare(child(wired, "slotText").text, "B")
            compare(child(wired, "wirelessIcon").visible, false)
            compare(child(wireless, "wirelessIcon").visible, true)
            compare(child(wireless, "channel").visible, false)
            compare(child(wireless, "slotText").text, "")
            compare(child(empty, "channel").visible, true)
            compare(child(empty, "slotText").text, "")
            save(badges, "channel-info", { "texts": ["B"] })
        }

        function test_standardQualityImages_data() {
            return [
                { tag: "unknown", quality: TlEnums.UnknownQuality, visible: false, image: "sensor_quality_empty" },
                { tag: "oneplus", quality: TlEnums.OnePlusQuality, visible: true, image: "sensor_quality_oneplus" },
                { tag: "twoplus", quality: TlEnums.TwoPlusQuality, visible: true, image: "sensor_quality_twoplus" },
                { tag: "threeplus", quality: TlEnums.ThreePlusQuality, visible: true, image: "sensor_quality_threeplus" },
                { tag: "error", quality: TlEnums.InvalidQuality, visible: true, image: "sensor_quality_error" },
                { tag: "empty", quality: TlEnums.EmptyQuality, visible: true, image: "sensor_quality_empty" }
            ]
        }

        function test_standardQualityImages(data) {
            gauges.visible = true
            gauge.isHmk = false
            gauge.stdQuality = data.quality
            const area = child(gauge, "noHmkArea")
            compare(area.visible, data.visible)
            compare(gauge.standardQualityImagePath,
                    "qrc:/core/assets/images/MeasurementScreen/" + data.image + ".svg")
            if (data.visible)
                tryCompare(area, "status", Image.Ready)
            save(gauges, "quality-" + data.tag, {})
        }

        function test_hmkMarker_data() {
            return [ { tag: "0", quality: 0 }, { tag: "40", quality: 40 }, { tag: "100", quality: 100 } ]
        }

        // The marker's middle sits at the quality's share of the height, from the bottom.
        function test_hmkMarker(data) {
            gauges.visible = true
            gauge.stdQuality = TlEnums.ThreePlusQuality
            gauge.isHmk = true
            gauge.hmkQuality = data.quality
            compare(child(gauge, "noHmkArea").visible, false)
            compare(child(gauge, "hmkArea").visible, true)
            const bar = child(gauge, "linearGradientArea")
            const marker = child(gauge, "sliderBox")
            compare(bar.width, gauge.width / 2)
            const middle = gauge.height - (marker.y + marker.height / 2)
            fuzzyCompare(middle, bar.height * data.quality / 100, 0.5)
            save(gauges, "quality-hmk-" + data.tag, {})
        }
    }
}
