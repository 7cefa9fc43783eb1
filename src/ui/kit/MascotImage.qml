import QtQuick
import QtQuick.Window
import Kolvexa.Kit

// The mascot in one of its poses ("morgen", "checkin", "arbeit", "feierabend", "abend",
// "nacht", "krank", "ziel", "winkt").
//
// Framed: a still picture in a soft circular vignette that slowly breathes. Unframed: the
// cut-out character that breathes, waves when the pointer comes over it and now and then on its
// own, every 9 to 16 seconds. It moves only while `alive`, without reduce motion, and while its
// window is on screen and watched (AmbientPolicy); otherwise it stands still and nothing ticks.
Item {
    id: mascot

    property string pose: "winkt"
    property real size: 124
    property bool framed: false
    property bool alive: true

    // How many waves have been asked for; each increase plays one.
    property int waves: 0
    // 0 at rest, 1 at the top of a breath.
    readonly property real breath: breathAnimation.value
    property real waveAngle: 0

    readonly property bool moving: alive && !Motion.reduceMotion
    readonly property bool onScreen: visible && Window.window !== null && Window.window.visible
                                     && Window.visibility !== Window.Minimized && Window.visibility !== Window.Hidden
    // Someone looks at its window and is at the desk.
    readonly property bool watched: Window.window !== null && AmbientPolicy.watch(Window.window).live
    readonly property bool animating: moving && onScreen && watched
    readonly property bool breathing: breathAnimation.running

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    onWavesChanged: {
        if (!framed && animating)
            waveClock.restart()
    }
    onAnimatingChanged: {
        if (!animating) {
            waveClock.running = false
            waveAngle = 0
        }
    }

    VectorPicture {
        id: picture
        objectName: "picture"

        anchors.fill: parent
        source: ":/kolvexa/images/mascot/" + (mascot.framed ? "framed/" : "") + mascot.pose + ".svg"
        fillMode: mascot.framed ? VectorPicture.Crop : VectorPicture.Fit
        mask: mascot.framed ? VectorPicture.RadialFade : VectorPicture.NoMask

        // Breath and wave both pivot on the bottom centre, so the mascot swells upwards from
        // its feet and rocks on them; the wave adds to a running breath. The breath is drawn by
        // the picture itself (each step once, then kept), the rare wave by turning the item.
        swell: 0.02 * mascot.breath
        // Only the cut-out character waves.
        upright: mascot.framed
        transform: [
            Rotation {
                origin.x: mascot.size / 2
                origin.y: mascot.size
                angle: mascot.waveAngle
            }
        ]
    }

    // A breath takes 3.2 seconds each way and lifts the top of the picture by 4 % of its size
    // (scale and lift together): the oscillator's twenty steps a second look smooth and cost a
    // third of the display's rate, and of those only the steps that move the top by another 3/4
    // of a device pixel redraw, each at the breath of its own moment; the others would draw a
    // picture no one could tell from the last.
    Oscillator {
        id: breathAnimation
        running: mascot.animating
        period: 3200
        threshold: 0.75 / Math.max(0.75, mascot.size * 0.04 * Math.max(1, Screen.devicePixelRatio))
    }

    // One rock of 1.4 seconds: 0, -4, 3, -1.5, 0 degrees at 0, 22, 48, 72 and 100 %, eased in and
    // out between them. It moves on the ambient clock's steps, so its frames are those of the
    // breath and of any pulse in the window, and of those steps only the ones that move the top
    // of the picture by 3/4 of a device pixel or more turn it, to the angle of their own moment.
    readonly property var waveKeys: [[0, 0], [0.22, -4], [0.48, 3], [0.72, -1.5], [1, 0]]
    readonly property int waveMs: 1400

    function waveAngleAt(progress) {
        for (let i = 1; i < waveKeys.length; ++i) {
            const from = waveKeys[i - 1]
            const to = waveKeys[i]
            if (progress <= to[0]) {
                const t = (progress - from[0]) / (to[0] - from[0])
                return from[1] + (to[1] - from[1]) * (1 - Math.cos(Math.PI * t)) / 2
            }
        }
        return 0
    }

    AmbientTicker {
        id: waveClock

        onElapsedChanged: {
            if (!running)
                return
            if (elapsed >= mascot.waveMs) {
                running = false
                mascot.waveAngle = 0
                return
            }
            const angle = mascot.waveAngleAt(elapsed / mascot.waveMs)
            const pixels = Math.abs(angle - mascot.waveAngle) * Math.PI / 180 * mascot.size
                         * Math.max(1, Screen.devicePixelRatio)
            if (pixels >= 0.75)
                mascot.waveAngle = angle
        }
    }

    HoverHandler {
        enabled: !mascot.framed
        onHoveredChanged: {
            if (hovered && mascot.moving)
                mascot.waves += 1
        }
    }

    Timer {
        id: idleWave

        function nextInterval() { return 9000 + Math.floor(Math.random() * 7001) }

        interval: nextInterval()
        repeat: true
        running: !mascot.framed && mascot.animating
        onTriggered: {
            mascot.waves += 1
            interval = nextInterval()
        }
    }
}
