/*
 * Asks the backend which oxygen sensors still have unrestored settings, words a paragraph for each
 * and sends the user's confirmations. Calls run on the one-thread pool and post their answers to
 * the GUI thread, where take() compares them with the kept reply and emits changed() only on a
 * difference. All texts are built from that reply when read. Polling begins with the first
 * check(), not with construction.
 */
#include "frontend/calibration/execution/O2UnrestoredSettingsNotice.h"

#include "clients/O2CalibrationServiceClient.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QtConcurrent>

#include <google/protobuf/util/message_differencer.h>

namespace korvane::frontend {

namespace o2grpc = grpc::korvane::o2calibration;
namespace kept = korvane::o2cal::kept;

O2UnrestoredSettingsNotice::O2UnrestoredSettingsNotice(std::shared_ptr<clients::O2CalibrationServiceClient> client,
                                                       QObject* parent, int pollMs)
    : QObject(parent), client(std::move(client)) {
    // A single thread runs the queued jobs one after another, so confirmations and polls never
    // overlap on the client.
    calls.setMaxThreadCount(1);
    poll.setInterval(pollMs);
    connect(&poll, &QTimer::timeout, this, &O2UnrestoredSettingsNotice::check);
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

// Only watches: the base class's answer lets the event go on to the application.
bool O2UnrestoredSettingsNotice::eventFilter(QObject* watched, QEvent* event) {
    // The paragraphs are worded when read: a new language is a new text.
    if (event->type() == QEvent::LanguageChange && watched == QCoreApplication::instance()) emit changed();
    return QObject::eventFilter(watched, event);
}

O2UnrestoredSettingsNotice::~O2UnrestoredSettingsNotice() {
    poll.stop();
    // A running job finishes first. An answer it has already posted then finds its QPointer null
    // and is dropped.
    calls.waitForDone();
}

void O2UnrestoredSettingsNotice::check() {
    if (!poll.isActive()) poll.start();
    // One question at a time; the poll asks again.
    if (calls.activeThreadCount() > 0) return;
    QtConcurrent::run(&calls, [self = QPointer<O2UnrestoredSettingsNotice>(this), client = client] {
        o2grpc::UnrestoredO2SensorSettingsResponse reply;
        // A failed question changes nothing: the sensors last told stay shown until a later poll
        // is answered.
        if (!client->GetUnrestoredO2SensorSettings(&reply) || !reply.status().successfull()) return;
        QMetaObject::invokeMethod(qApp, [self, reply] {
            if (self) self->take(reply);
        });
    });
}

void O2UnrestoredSettingsNotice::take(const o2grpc::UnrestoredO2SensorSettingsResponse& reply) {
    // The usual poll ends here, so an unchanged answer does not make the interface read its texts
    // again.
    if (google::protobuf::util::MessageDifferencer::Equals(reply, told)) return;
    // Something new to tell is unread again.
    for (const auto& sensor : reply.sensors()) {
        // Known means equal in every field: a told sensor whose slope goes from 1.0 to 0.98 counts
        // as new and is unread again. A sensor that only drops out updates the texts without
        // raising the notice.
        bool known = false;
        for (const auto& before : told.sensors()) known = known || google::protobuf::util::MessageDifferencer::Equals(sensor, before);
        if (!known) m_unread = true;
    }
    told = reply;
    emit changed();
}

QStringList O2UnrestoredSettingsNotice::sensorIds() const {
    QStringList ids;
    for (const auto& sensor : told.sensors()) ids << QString::fromStdString(sensor.sensor_id());
    return ids;
}

QString O2UnrestoredSettingsNotice::paragraph(const o2grpc::UnrestoredO2SensorSettings& sensor) const {
    QString why;
    switch (sensor.reason().cause()) {
    case kept::Unrestored::OTHER_CAP:
        why = tr("T_O2_unrestored_other_cap", "another cap is fitted than the one they were kept for");
        break;
    case kept::Unrestored::OUT_OF_RANGE:
        why = tr("T_O2_unrestored_out_of_range", "the kept values lie outside what the sensor works with");
        break;
    case kept::Unrestored::CALIBRATED_SINCE:
        why = tr("T_O2_unrestored_calibrated_since", "the sensor was calibrated since");
        break;
    default:
        why = tr("T_O2_unrestored_unreadable", "the record kept of them could not be read");
        break;
    }
    // The strings go in by one arg() call, so a "%2" inside a sensor id is not taken for a
    // placeholder. A slope of 0.98 reads "0.9800", a t90 of 60 reads "60".
    return tr("T_O2_settings_not_restored_VAR4_",
              "The settings of oxygen sensor %1 could not be restored after a cut calibration: %2. The sensor now "
              "has relative slope %3 and t90 %4 s. Set them on the sensor's settings screen or confirm them before "
              "calibrating it again.")
        .arg(QString::fromStdString(sensor.sensor_id()), why, QString::number(sensor.slope_adjust(), 'f', 4),
             QString::number(sensor.t90(), 'g', 6));
}

QString O2UnrestoredSettingsNotice::text() const {
    QStringList paragraphs;
    for (const auto& sensor : told.sensors()) paragraphs << paragraph(sensor);
    return paragraphs.join(QStringLiteral("\n"));
}

QString O2UnrestoredSettingsNotice::textFor(const QString& sensorId) const {
    for (const auto& sensor : told.sensors())
        if (QString::fromStdString(sensor.sensor_id()) == sensorId) return paragraph(sensor);
    return {};
}

void O2UnrestoredSettingsNotice::confirm(const QString& sensorId) {
    QtConcurrent::run(&calls, [self = QPointer<O2UnrestoredSettingsNotice>(this), client = client,
                               id = sensorId.toStdString()] {
        o2grpc::O2SensorSettingsConfirmation request;
        request.set_sensor_id(id);
        proto::korvane::ds::status::RequestStatus reply;
        const bool taken = client->ConfirmO2SensorSettings(request, &reply) && reply.successfull();
        o2grpc::UnrestoredO2SensorSettingsResponse now;
        // Read again in the same job, so a confirmed sensor need not wait for the next poll. This
        // happens after a failed confirmation too, and the answer is taken either way.
        const bool read = client->GetUnrestoredO2SensorSettings(&now) && now.status().successfull();
        QMetaObject::invokeMethod(qApp, [self, taken, read, now] {
            if (!self) return;
            if (!taken) emit self->confirmFailed();
            if (read) self->take(now);
        });
    });
}

void O2UnrestoredSettingsNotice::confirmAll() {
    // Queues one job for each sensor, so one refused confirmation does not hold back the others.
    for (const QString& id : sensorIds()) confirm(id);
}

void O2UnrestoredSettingsNotice::dismiss() {
    if (!m_unread) return;
    m_unread = false;
    emit changed();
}

}  // namespace korvane::frontend
