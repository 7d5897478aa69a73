import QtQml 2.15
import ExportReportType.enum 1.0

// The audit-trail list's export: the export target page for the audit-trail report.
QtObject {
    function handleExport(stack) {
        if (!stack) return
        stack.push("qrc:/tessaro/qml/Measurement/Export/subView/ExportTargetView.qml",
                   { "parentStackView": stack, "reportType": ExportReportType.Audit_Trail_Export_Type })
    }
}
