import QtQuick
import Orvel
import Orvel.Shared

// Track titles: one that fits, one scrolled mid-way with both fades, a
// right-to-left one scrolled the other way, and (under light effects) the
// wide ones cut with an ellipsis.
Sheet {
    Label { text: "fits, centred" }
    MarqueeTrackTitle {
        width: 200
        trackID: "a"
        alignment: "center"
        title: "Holocene"
        color: Skinned.palette.text
    }
    Label { text: "too wide" }
    MarqueeTrackTitle {
        previewElapsed: 6
        width: 200
        trackID: "b"
        title: "Holocene (Live at the Hollywood Bowl, Los Angeles)"
        color: Skinned.palette.text
    }
    Label { text: "right to left" }
    MarqueeTrackTitle {
        previewElapsed: 6
        width: 200
        trackID: "c"
        title: "אחת שתיים שלוש ארבע חמש שש שבע שמונה תשע עשר"
        color: Skinned.palette.text
    }
}
