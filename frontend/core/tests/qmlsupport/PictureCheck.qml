import QtQuick 2.15
import QtQuick.Window 2.15

// The checks of a picture test: before a screen is written as a picture, the texts it must show are
// among its visible texts, no visible text is a catalogue key or a raw English source ("btnbar#Ok"),
// and no visible text runs past the window, past its own box or is cut short with an ellipsis.
// Usage in a TestCase: PictureCheck { id: pictures; testCase: theCase }, then
// pictures.shot(item, "name", { "title": "Settings", "texts": ["Language"] }).
QtObject {
    id: check

    property var testCase: null
    // Visible texts that may be cut short on purpose (long names entered by users).
    property var mayElide: []

    readonly property var keyPattern: /(^|\s)T_[A-Za-z0-9]|^[a-z][a-z0-9]*#[A-Za-z]/

    function rectOf(item, root) {
        const r = item.mapToItem(root, 0, 0, item.width, item.height)
        return { "x": r.x, "y": r.y, "width": r.width, "height": r.height }
    }
    function intersect(a, b) {
        const x = Math.max(a.x, b.x), y = Math.max(a.y, b.y)
        const right = Math.min(a.x + a.width, b.x + b.width), bottom = Math.min(a.y + a.height, b.y + b.height)
        return { "x": x, "y": y, "width": Math.max(0, right - x), "height": Math.max(0, bottom - y) }
    }
    function isText(item) {
        return typeof item.text === "string" && item.contentWidth !== undefined && item.font !== undefined
    }
    // The horizontal extent the text paints, which may pass its box when it neither wraps nor elides.
    function paintedRect(item, box) {
        const painted = Math.max(item.contentWidth, 0)
        if (painted <= item.width) return box
        const scale = item.width > 0 ? box.width / item.width : 1
        const extra = (painted - item.width) * scale
        const align = item.horizontalAlignment
        if (align === Text.AlignRight) return { "x": box.x - extra, "y": box.y, "width": box.width + extra, "height": box.height }
        if (align === Text.AlignHCenter) return { "x": box.x - extra / 2, "y": box.y, "width": box.width + extra, "height": box.height }
        return { "x": box.x, "y": box.y, "width": box.width + extra, "height": box.height }
    }

    // The visible texts under root, each with the rectangle it paints in root (less what a scrolled
    // view around it hides by design), and whether it is cut short or runs past its box.
    function visibleTexts(root) {
        const found = []
        const whole = { "x": -1e6, "y": -1e6, "width": 2e6, "height": 2e6 }
        const walk = function(item, clip, scroll) {
            if (!item || !item.visible || item.opacity <= 0) return
            const box = rectOf(item, root)
            const shown = item.clip ? intersect(clip, box) : clip
            const scrolls = item.contentX !== undefined && item.flickableDirection !== undefined
            const view = scrolls ? intersect(scroll, box) : scroll
            if (isText(item) && item.text.trim() !== "" && item.width > 0 && item.height > 0) {
                const painted = paintedRect(item, box)
                const seen = intersect(shown, painted)
                if (seen.width > 0 && seen.height > 0) {
                    const wraps = item.wrapMode !== undefined && item.wrapMode !== Text.NoWrap
                    const elides = item.elide !== undefined && item.elide !== Text.ElideNone
                    found.push({ "item": item, "text": item.text, "rect": intersect(view, painted),
                                 "truncated": item.truncated === true,
                                 "overflows": !wraps && !elides && item.contentWidth > item.width + 1 })
                }
            }
            for (let i = 0; i < item.children.length; ++i) walk(item.children[i], shown, view)
        }
        walk(root, { "x": 0, "y": 0, "width": root.width, "height": root.height }, whole)
        return found
    }

    // The faults of the screen under root; expected: { title, texts } that must be shown.
    function faults(root, expected) {
        const texts = visibleTexts(root)
        const problems = []
        const shows = function(wanted, exact) {
            return texts.some(function(t) { return exact ? t.text.trim() === wanted : t.text.indexOf(wanted) >= 0 })
        }
        if (expected && expected.title !== undefined && !shows(expected.title, true))
            problems.push("no title \"" + expected.title + "\"")
        for (const wanted of (expected && expected.texts) || [])
            if (!shows(wanted, false)) problems.push("does not show \"" + wanted + "\"")
        for (const t of texts) {
            const label = "\"" + t.text.replace(/\n/g, " ") + "\""
            if (keyPattern.test(t.text)) problems.push("shows the key " + label)
            if (t.rect.x < -1 || t.rect.y < -1 || t.rect.x + t.rect.width > root.width + 1
                    || t.rect.y + t.rect.height > root.height + 1)
                problems.push(label + " runs past the window")
            if (t.truncated && mayElide.indexOf(t.text) < 0) problems.push(label + " is cut short")
            if (t.overflows) problems.push(label + " runs past its box")
        }
        return problems
    }

    // Whether a picture waits for the view to stand still.
    property bool settles: true

    // The picture of item once two grabs in a row agree: transitions, scrolls and late layouts are
    // over. A view that keeps moving (a slow fade) is taken as it stands after 1.5 s.
    function settled(item) {
        let image = testCase.grabImage(item)
        for (const start = Date.now(); Date.now() - start < 1500;) {
            testCase.wait(50)
            const next = testCase.grabImage(item)
            if (next.equals(image)) return next
            image = next
        }
        return image
    }

    // Writes the picture of item into folder (the test's artifacts by default; none when empty), then asserts the checks over the
    // window that shows it.
    function shot(item, name, expected, folder) {
        const root = item.Window.contentItem ? item.Window.contentItem : item
        testCase.waitForRendering(item)
        const image = settles ? settled(item) : testCase.grabImage(item)
        testCase.verify(image.width > 0 && image.height > 0, name + ": empty picture")
        const dir = folder !== undefined ? folder : (typeof _artifactsDir !== "undefined" ? _artifactsDir : "")
        if (dir !== "") image.save(dir + "/" + name + ".png")
        const problems = faults(root, expected)
        testCase.verify(problems.length === 0, name + ": " + problems.join("; "))
    }
}
