/*
 * Draws the course of one measured value of a log into an image in memory and returns it as PNG
 * bytes. The points are collected first, because both axis scales and the number of decimals on
 * the labels are derived from them. Grid, axes, titles and curve are then painted in that order,
 * so the curve lies on top.
 */
#include "frontend/measurement/MeasurementLogChart.h"

#include "helpers/MeasurementLogTimeline.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvane::sensor {

namespace {

// Canvas and plot area in pixels; the plot is 1490 wide and 350 high. The space around it holds
// the labels and titles, whose positions further down are fixed numbers that fit these sizes.
constexpr int kWidth = 1680;
constexpr int kHeight = 480;
constexpr double kLeft = 150;
constexpr double kRight = 1640;
constexpr double kTop = 30;
constexpr double kBottom = 380;
constexpr double kPlotWidth = kRight - kLeft;
constexpr double kPlotHeight = kBottom - kTop;

// Decimals for axis labels by the span shown: 0.22 gives three, 50 gives two, 100 and above one.
int decimalsFor(double range) { return range < 1 ? 3 : range < 100 ? 2 : 1; }

QPen pen(const QColor& colour, int width, Qt::PenCapStyle cap, Qt::PenJoinStyle join) {
    return QPen(QBrush(colour), width, Qt::SolidLine, cap, join);
}

}  // namespace

QByteArray renderMeasurementLogChart(const proto::korvane::ds::measurementlog::MeasurementLogExport& log,
                                     const LogChartOptions& options) {
    const auto& session = log.session().data();
    if (session.sensors_size() == 0 || log.records_size() == 0) return {};
    const int number = session.sensors(0).measuredvaluenumber();
    // A factor of zero or less would divide by zero or mirror the time axis, so seconds are shown
    // instead.
    const double factor = options.timeFactor > 0 ? options.timeFactor : 1.0;
    const std::vector<double> seconds = vex::logTimeline(log.session(), log.records()).seconds;

    QVector<QPointF> points;
    points.reserve(log.records_size());
    for (int i = 0; i < log.records_size(); ++i) {
        const auto& record = log.records(i);
        const auto& values = record.data().values();
        const auto match = std::find_if(values.begin(), values.end(),
                                        [number](const auto& value) { return value.measuredvaluenumber() == number; });
        // A record without this value adds no point. The time is looked up by record index, not by
        // point count, so later points keep their own time.
        if (match == values.end()) continue;
        points.append(QPointF(seconds[std::size_t(i)] / factor, match->value()));
    }
    if (points.isEmpty()) return {};

    double xMax = points.last().x();
    // A single sample taken at time 0 would make the scale divide by zero.
    if (xMax <= 0) xMax = 1;
    double yLow = points.first().y();
    double yHigh = yLow;
    for (const QPointF& point : points) {
        yLow = std::min(yLow, point.y());
        yHigh = std::max(yHigh, point.y());
    }
    // Values from 7.00 to 7.20 get a margin of 0.01 and a range of 0.22. A flat series gets 0.5 on
    // both sides, so the range stays above zero for the division below.
    const double margin =
        std::fabs(yHigh - yLow) < std::numeric_limits<double>::epsilon() ? 0.5 : 0.05 * (yHigh - yLow);
    const double yMin = yLow - margin;
    const double yRange = (yHigh + margin) - yMin;
    const int valueDecimals = decimalsFor(yRange);
    const int timeDecimals = decimalsFor(xMax);

    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    image.fill(QColor(255, 255, 255));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QFont labelFont = painter.font();
    labelFont.setPixelSize(24);
    painter.setFont(labelFont);
    const int lineHeight = painter.fontMetrics().height();

    const QPen gridPen = pen(QColor(210, 214, 220), 2, Qt::SquareCap, Qt::BevelJoin);
    const QPen axisPen = pen(QColor(90, 95, 102), 3, Qt::SquareCap, Qt::BevelJoin);
    const QColor labelColour(45, 48, 52);
    const QColor curveColour(0, 102, 179);

    // Pixel rows grow downwards: i = 0 is the lowest value at row 380, i = 4 the highest at row
    // 30.
    for (int i = 0; i <= 4; ++i) {
        const double y = kBottom - (i / 4.0) * kPlotHeight;
        painter.setPen(gridPen);
        painter.drawLine(QPointF(kLeft, y), QPointF(kRight, y));
        painter.setPen(labelColour);
        painter.drawText(QRectF(0, y - lineHeight / 2.0, 135, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(yMin + (i / 4.0) * yRange, 'f', valueDecimals));
    }
    for (int i = 0; i <= 5; ++i) {
        const double x = kLeft + (i / 5.0) * kPlotWidth;
        painter.setPen(gridPen);
        painter.drawLine(QPointF(x, kBottom), QPointF(x, kBottom + 10));
        painter.setPen(labelColour);
        painter.drawText(QRectF(x - 100, 394, 200, lineHeight), Qt::AlignHCenter | Qt::AlignTop,
                         QString::number(xMax * (i / 5.0), 'f', timeDecimals));
    }
    painter.setPen(axisPen);
    painter.drawLine(QPointF(kLeft, kBottom), QPointF(kRight, kBottom));
    painter.drawLine(QPointF(kLeft, kTop), QPointF(kLeft, kBottom));

    QFont titleFont = labelFont;
    titleFont.setPixelSize(26);
    titleFont.setWeight(75);
    painter.setFont(titleFont);
    painter.setPen(labelColour);
    painter.drawText(QRectF(kLeft, 438, kPlotWidth, 36), Qt::AlignCenter, options.xAxisTitle);
    // The origin moves to the middle of the plot height, (30 + 380) / 2 = 205, and turns so that
    // the title reads upwards. Without the restore the curve would be drawn turned as well.
    painter.save();
    painter.translate(38, 205);
    painter.rotate(-90);
    painter.drawText(QRectF(-175, -18, 350, 36), Qt::AlignCenter, options.yAxisTitle);
    painter.restore();

    QPolygonF curve;
    curve.reserve(points.size());
    for (const QPointF& point : points)
        curve << QPointF((point.x() / xMax) * kPlotWidth + kLeft, kBottom - ((point.y() - yMin) / yRange) * kPlotHeight);
    painter.setPen(pen(curveColour, 4, Qt::RoundCap, Qt::RoundJoin));
    // One point makes no line, so a lone sample is shown as a disc.
    if (curve.size() == 1) {
        QPainterPath marker;
        marker.addEllipse(curve.first(), 6.0, 6.0);
        painter.fillPath(marker, curveColour);
    } else {
        painter.drawPolyline(curve);
    }
    // The painter must let go of the image before it is saved.
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return {};
    return bytes;
}

}  // namespace korvane::sensor
