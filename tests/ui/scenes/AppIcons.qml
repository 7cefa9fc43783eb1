import QtQuick
import Kolvexa.Kit

Row {
    x: 6; y: 6; spacing: 8
    AppIcon { width: 48; height: 48; appId: "org.example.Editor" }
    AppIcon { width: 48; height: 48; appId: "com.example.Missing" }
}
