// The calibration information rows from fake sources, the five adapters over their real
// sources (execution controllers holding a fetched result, the settings controller's selected
// record) and the air-pressure read-out against a measurement service on loopback.
#include "CalibrationRig.h"
#include "frontend/calibration/execution/AirPressureController.h"
#include "frontend/calibration/execution/SensorCalibrationInfoAdapters.h"
#include "frontend/calibration/execution/SensorCalibrationInfoController.h"
#include "frontend/core/tests/StderrCapture.h"
#include "frontend/sensors/settings/CalibrationHistoryAdapter.h"
#include "frontend/sensors/settings/SensorSettingsController.h"
#include "korvane_datastructures_measurement_vex.pb.h"
#include "korvane_measurement_service.grpc.pb.h"

#include <QTranslator>

#include <atomic>

namespace vex = proto::korvane::ds::measurement::vex;
using Page = TlEnums::QmlPageTypeInUi;

namespace {

// A calibration as a source answers it; every field settable.
struct FakeInfo : ISensorCalibrationInfo {
    // The defaults describe an ordinary pH calibration: standard rating, no HMK, not a factory
    // default, no manual compensation. Tests override just the fields their case depends on, so
    // changing a default here shifts expected texts elsewhere, for example the 97.2 % and pH 7.05
    // that come from slope -57.5 and offset 3.0.
    QString name = "pH sensor", model = "PX-1", serial = "SN-9", time = "2026-12-20T01:00:00Z", user = "anna",
            note = "rinsed", unit = "°C", cap = "CAP-7", standardUnitText = "µS/cm", tempComp = "Linear", tempRef = "25",
            standards;
    int qualityValue = 3, decimals = 2, pointCount = 0;
    double offsetValue = 3.0, slopeValue = -57.5, cell = 0.475, standardValue = 0, standardTemp = 0;
    bool hmk = false, isDefault = false, manual = false, automatic = true;
    // Handed out by address through calibPointsModel(), so the pointer is valid only while the
    // fake lives.
    CalibrationResultPoints points;
    // Not owned, and null unless a test sets it. Whatever is put here has to outlive the loads
    // that read it.
    TemperatureController* temperature = nullptr;

    QString sensorName() override { return name; }
    QString sensorModel() override { return model; }
    QString sensorSerial() override { return serial; }
    QString resultTime() override { return time; }
    int quality() override { return qualityValue; }
    QString resultUser() override { return user; }
    QString comment() override { return note; }
    double offset() override { return offsetValue; }
    int pHDecimalPoint() override { return decimals; }
    bool hmkCalibration() override { return hmk; }
    QString temperatureUnit() override { return unit; }
    bool isDefaultCalibration() override { return isDefault; }
    CalibrationResultPoints* calibPointsModel() override { return &points; }
    TemperatureController* temperatureController() override { return temperature; }
    bool isManualTemperatureComp() override { return manual; }
    QString capNumber() override { return cap; }
    double slope() override { return slopeValue; }
    double cellConstant() override { return cell; }
    double standard() override { return standardValue; }
    double standardTemperature() override { return standardTemp; }
    bool isAutoCalibration() override { return automatic; }
    QString standardUnit() override { return standardUnitText; }
    QString temperatureCompensation() override { return tempComp; }
    QString temperatureRef() override { return tempRef; }
    int calibrationPointCount() override { return pointCount; }
    QString standardsText() override { return standards; }

    // Each inner array is one point in the order assumed pH, assumed temperature, measured
    // voltage, measured temperature. The four values are all doubles, so a swapped pair compiles
    // and shows up only as a wrong row text.
    void setPoints(std::initializer_list<std::array<double, 4>> values) {
        std::vector<CalibrationResultPoints::CalibPoint> list;
        for (const auto& v : values) {
            CalibrationResultPoints::CalibPoint p;
            p.set_assumed_ph_value(v[0]);
            p.set_assumed_temp(v[1]);
            p.set_measured_ph_voltage(v[2]);
            p.set_measured_temp(v[3]);
            list.push_back(p);
        }
        points.append(list);
    }
};

// The controller reading the fake through the history page (the other sources are absent).
// German for the two rating words only.
class RatingWords : public QTranslator {
public:
    // Returning a null string tells Qt to ask the translator installed before this one, so every
    // other text still comes from the English catalogue. The context is compared as well, so the
    // same source word used in another context is left alone.
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "SensorAdapter") != 0) return {};
        if (qstrcmp(source, "T_Error") == 0) return QStringLiteral("Fehler");
        if (qstrcmp(source, "T_No_Rating") == 0) return QStringLiteral("Keine Bewertung");
        return {};
    }
    // A QTranslator without a loaded catalogue reports itself empty, and installTranslator() then
    // returns false without sending the language change event. This one answers from code, so it
    // has to say it is not empty.
    bool isEmpty() const override { return false; }
};

// Joins one fake source to a controller. Tests change the fake through info, load a family with
// the history page, then read the rows back as text. Both sides share the same fake, so a changed
// field takes effect at the next load.
struct InfoRig {
    std::shared_ptr<FakeInfo> info = std::make_shared<FakeInfo>();
    // The factory captures this, so the rig must stay at its address for as long as the controller
    // can call it. All other sources are null, which leaves the history page as the one page kind
    // that finds a calibration.
    SensorCalibrationInfoController controller{nullptr, nullptr, nullptr, [this] { return info; }, nullptr,
                                               nullptr, nullptr, nullptr};

    QStringList keys() const { return column("key"); }
    QStringList values() const { return column("value"); }
    // Gives one entry per row, and an empty string where a row lacks the name, so keys() and
    // values() stay aligned by index. The cast lets a const rig call getData().
    QStringList column(const char* name) const {
        QStringList list;
        for (const QVariant& row : const_cast<SensorCalibrationInfoController&>(controller).getData())
            list << row.toMap().value(name).toString();
        return list;
    }
    // Returns the value of the first row with this key. The marker text keeps a row that is not
    // there distinct from a row whose value is empty, which several conductivity and turbidity
    // cases expect.
    QString value(const QString& key) const {
        const QStringList k = keys();
        const int at = k.indexOf(key);
        return at < 0 ? QStringLiteral("<absent>") : values().at(at);
    }
};

// The measurement service's air pressure: the scripted value and success, or a dropped call.
class FakeMeasurement final : public grpc::korvane::measurement::MeasurementService::Service {
public:
    grpc::Status GetCurrentAirPressure(grpc::ServerContext*, const google::protobuf::Empty*,
                                       vex::AirPressureResponse* reply) override {
        // Counted before the check for a dropped call, so that a test can wait for a call that is
        // going to fail.
        ++calls;
        if (down) return {grpc::StatusCode::UNAVAILABLE, "down"};
        // The pressure is filled in even when the status says unsuccessful. A client that ignored
        // the status would therefore take over the new value, and the failure test would notice.
        reply->mutable_air_pressure()->set_pressure_in_mbar(pressure);
        reply->mutable_status()->set_successfull(successful);
        return grpc::Status::OK;
    }
    // Atomic because gRPC runs the handler on its own threads while the test thread changes the
    // script and reads the counter.
    std::atomic<double> pressure{1013.25};
    std::atomic<bool> successful{true};
    std::atomic<bool> down{false};
    std::atomic<int> calls{0};
};

// Runs the fake service for the lifetime of the object and publishes its port through the
// environment. The variable belongs to the whole process, so two of these must not overlap. Tests
// create the backend before the controller that is going to connect to it.
struct MeasurementBackend {
    MeasurementBackend() {
        grpc::ServerBuilder builder;
        // Port 0 lets the system choose a free port, which BuildAndStart() writes into port. The
        // number can therefore be published only after the server has started.
        builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
        builder.RegisterService(&service);
        server = builder.BuildAndStart();
        qputenv("KORVANE_LEDGERD_GRPC_PORT", QByteArray::number(port));
    }
    ~MeasurementBackend() {
        // The deadline is already reached, so calls still running are cancelled instead of being
        // waited for.
        server->Shutdown(std::chrono::system_clock::now());
        qunsetenv("KORVANE_LEDGERD_GRPC_PORT");
    }
    // Declared before server: members are destroyed in reverse order, and the server holds a plain
    // pointer to the registered service, so the service has to go last.
    FakeMeasurement service;
    int port = 0;
    std::unique_ptr<grpc::Server> server;
};

// Wraps a controller owned by a test rig for interfaces that take a shared pointer. The deleter
// does nothing, so the rig remains the owner and must outlive every copy; an ordinary shared_ptr
// would delete the object a second time.
template <class T>
std::shared_ptr<T> borrowed(T* object) {
    return std::shared_ptr<T>(object, [](T*) {});
}

// Builds a stored result around any family's message. PackFrom() records the message type beside
// its bytes, so a reader can unpack it only as that same type. The calibration type is left at its
// default here, and the oxygen test sets it itself.
calibration::CalibrationResult resultWith(const google::protobuf::Message& info) {
    calibration::CalibrationResult result;
    result.mutable_header()->set_itemuuid("result-1");
    result.mutable_header()->set_itemversionuuid("result-1-v1");
    result.mutable_header()->set_createdatts("2026-12-20T01:00:00Z");
    result.set_device_id("known-s1");
    result.mutable_calib_data()->PackFrom(info);
    return result;
}

}  // namespace

// Qt Test runs each private slot as a test, in order of declaration. initTestCase() runs once
// before the others, and a slot ending in _data fills the table for the slot of the same name,
// which then runs once per row.
class SensorCalibrationInfoTest : public QObject {
    Q_OBJECT

private slots:
    // Settles the environment before any controller exists: a temporary home directory keeps the
    // user's own settings out of the run, and the English catalogue supplies the row labels that
    // the tests compare.
    void initTestCase() {
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        // Result times are stored in UTC but shown as local time. With this zone 01:00:00Z is
        // shown as 01:00:00 on every machine.
        qputenv("TZ", "UTC");
        QVERIFY(english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE)));
        // The application does not take ownership, hence the member. Translators installed later
        // are asked first, so the German ones used below override this one until they are removed.
        QCoreApplication::installTranslator(&english);
    }

    // Three points: seven header rows, the points in order, user and comment; "NA" for a 0 °C
    // buffer and "(m)" after every measured temperature under manual compensation.
    void phRowsInOrder() {
        InfoRig rig;
        rig.info->manual = true;
        // The second point has an assumed temperature of 0, which turns its key into "7.000 / NA",
        // while its measured temperature is still shown in the value.
        rig.info->setPoints({{4.01, 25.0, 174.925, 25.04}, {7.0, 0.0, 3.0, 24.96}, {10.01, 25.0, -170.1, 25.0}});
        rig.controller.loadpHCalibrationData(Page::KHistoryPage);
        QCOMPARE(rig.keys(), (QStringList{"Sensor name", "Sensor model", "Serial number", "Date and time",
                                          "Slope [Offset]", "Slope [Zero point]", "Quality", "4.010 / 25.0 °C",
                                          "7.000 / NA", "10.010 / 25.0 °C", "User name", "Comment"}));
        // Six values from index 4: both slope rows, the quality and the three points. The slope is
        // 57.5 / 59.16 = 97.2 % of the theoretical slope at 25 °C. Measured values are rounded to
        // one decimal, so 174.925 becomes 174.9 and 24.96 becomes 25.0.
        QCOMPARE(rig.values().mid(4, 6),
                 (QStringList{"-57.5 mV/pH [3.0 mV]", "97.2 %  [pH 7.05]", "++", "174.9 mV / 25.0 °C (m)",
                              "3.0 mV / 25.0 °C (m)", "-170.1 mV / 25.0 °C (m)"}));
        QCOMPARE(rig.values().mid(10), (QStringList{"anna", "rinsed"}));
        QCOMPARE(rig.values().at(3), QString("2026-12-20 01:00:00"));
        // The model shows the same rows.
        QCOMPARE(rig.controller.sensorCalibrationInfoModel()->rowCount(), 12);
    }

    void phZeroPointDecimals_data() {
        QTest::addColumn<int>("decimalPoint");
        QTest::addColumn<QString>("zeroPoint");
        // The expected zero point fits 7 - offset / slope, here 7 + 3.0 / 57.5 = 7.0522. Settings
        // 1, 2 and 3 are used as the number of decimals; 0 and 7 fall outside that range and give
        // two decimals.
        QTest::newRow("1") << 1 << "97.2 %  [pH 7.1]";
        QTest::newRow("3") << 3 << "97.2 %  [pH 7.052]";
        QTest::newRow("2") << 2 << "97.2 %  [pH 7.05]";
        QTest::newRow("0") << 0 << "97.2 %  [pH 7.05]";
        QTest::newRow("7") << 7 << "97.2 %  [pH 7.05]";
    }
    void phZeroPointDecimals() {
        QFETCH(int, decimalPoint);
        QFETCH(QString, zeroPoint);
        InfoRig rig;
        rig.info->decimals = decimalPoint;
        rig.controller.loadpHCalibrationData(Page::KHistoryPage);
        QCOMPARE(rig.value("Slope [Zero point]"), zeroPoint);
    }

    // The quality text: HMK percentages clamped, standard ratings, a blank for the default.
    void qualityTexts_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("hmk");
        QTest::addColumn<bool>("isDefault");
        QTest::addColumn<int>("quality");
        QTest::addColumn<QString>("text");
        // With HMK the quality is a percentage limited to 0 to 100, so 130 shows as 100 % and -5
        // as 0 %. Without it the number picks a rating.
        QTest::newRow("ph hmk 130") << "ph" << true << false << 130 << "100 %";
        QTest::newRow("ph hmk -5") << "ph" << true << false << -5 << "0 %";
        QTest::newRow("ph hmk 42") << "ph" << true << false << 42 << "42 %";
        QTest::newRow("ph standard 0") << "ph" << false << false << 0 << "Error";
        // A default calibration gives a single space whatever its quality number is; 4 would
        // otherwise be rated. The space is part of the expected text, so an empty string would
        // fail.
        QTest::newRow("ph default") << "ph" << false << true << 4 << " ";
        // The number does not mean the same in every family: 3 is "+++" for oxygen and
        // conductivity but "++" for pH, and turbidity already reaches "+++" at 2.
        QTest::newRow("o2 3") << "o2" << false << false << 3 << "+++";
        QTest::newRow("cond 3") << "cond" << false << false << 3 << "+++";
        QTest::newRow("cond 0") << "cond" << false << false << 0 << "Error";
        QTest::newRow("turb 1") << "turb" << false << false << 1 << "-";
        QTest::newRow("turb default") << "turb" << false << true << 1 << " ";
    }
    void qualityTexts() {
        QFETCH(QString, family);
        QFETCH(bool, hmk);
        QFETCH(bool, isDefault);
        QFETCH(int, quality);
        QFETCH(QString, text);
        InfoRig rig;
        rig.info->hmk = hmk;
        rig.info->isDefault = isDefault;
        rig.info->qualityValue = quality;
        if (family == "ph") rig.controller.loadpHCalibrationData(Page::KHistoryPage);
        if (family == "o2") rig.controller.loadO2CalibrationData(Page::KHistoryPage);
        if (family == "cond") rig.controller.loadCondCalibrationData(Page::KHistoryPage);
        if (family == "turb") rig.controller.loadTurbidityCalibrationData(Page::KHistoryPage);
        // pH and oxygen label the row "Quality", conductivity and turbidity "Sensor Quality".
        // Asking for the wrong label would compare against "<absent>".
        QCOMPARE(rig.value(family == "ph" || family == "o2" ? "Quality" : "Sensor Quality"), text);
    }

    // The rating words are shown in the interface's language.
    void qualityWordsAreTranslated() {
        RatingWords german;
        QCoreApplication::installTranslator(&german);
        InfoRig rig;
        rig.info->qualityValue = 0;
        rig.controller.loadCondCalibrationData(Page::KHistoryPage);
        const QString condQuality = rig.value("Sensor Quality");
        rig.controller.loadpHCalibrationData(Page::KHistoryPage);
        const QString phQuality = rig.value("Quality");
        // Removed before the comparisons because a failed QCOMPARE returns from the test at once.
        // Both texts are read beforehand, while the German words still apply.
        QCoreApplication::removeTranslator(&german);
        QCOMPARE(condQuality, QStringLiteral("Fehler"));
        QCOMPARE(phQuality, QStringLiteral("Fehler"));
    }

    // No "Slope" row for -1; otherwise at position 5 with two decimals.
    void oxygenSlopeRow() {
        InfoRig rig;
        // -1 stands for a slope that is not there, so the whole row is left out and the later rows
        // move up by one.
        rig.info->slopeValue = -1;
        rig.controller.loadO2CalibrationData(Page::KHistoryPage);
        QCOMPARE(rig.keys(), (QStringList{"Sensor name", "Sensor model", "Serial number", "Cap number",
                                          "Date and time", "Quality", "User name", "Comment"}));
        rig.info->slopeValue = 0.98765;
        rig.controller.loadO2CalibrationData(Page::KHistoryPage);
        // Nine rows and not seventeen: a second load replaces the rows of the first. The slope now
        // sits between the date and the quality.
        QCOMPARE(rig.keys().size(), 9);
        QCOMPARE(rig.keys().at(5), QString("Slope"));
        QCOMPARE(rig.values().at(5), QString("0.99"));
        QCOMPARE(rig.value("Cap number"), QString("CAP-7"));
    }

    // Always thirteen rows; out of range without quality 3, empty standard rows without a standard.
    void conductivityRows() {
        InfoRig rig;
        // Quality 0 suppresses the calibration type and the cell constant even though the fake
        // still supplies 0.475. The standard of 0 empties both standard rows, while the reference
        // temperature does not depend on either.
        rig.info->qualityValue = 0;
        rig.controller.loadCondCalibrationData(Page::KHistoryPage);
        QCOMPARE(rig.keys(), (QStringList{"Sensor name", "Sensor model", "Serial number", "Date and time",
                                          "Calibration Type", "Cell constant", "Standard", "Standard Temperature",
                                          "Reference temperature", "Temperature compensation", "Sensor Quality",
                                          "User name", "Comment"}));
        QCOMPARE(rig.values().mid(4, 4), (QStringList{"", "Out of range", "", ""}));
        QCOMPARE(rig.value("Reference temperature"), QString("25 °C"));

        rig.info->qualityValue = 3;
        // Now every conditional row has a value at the same positions as before. The standard is
        // written without decimals, and 25.04 is rounded to 25.0.
        rig.info->standardValue = 1413;
        rig.info->standardTemp = 25.04;
        rig.info->automatic = false;
        rig.controller.loadCondCalibrationData(Page::KHistoryPage);
        QCOMPARE(rig.values().mid(4, 4), (QStringList{"Manual", "0.475 cm⁻¹", "1413 µS/cm", "25.0 °C"}));
    }

    // The calibration type and the temperature compensation as the settings name them, in
    // English and German; a compensation text the interface does not know is shown as it is.
    void conductivityTypeAndCompensationTexts_data() {
        QTest::addColumn<bool>("german");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("compensation");
        // The stored word is the input and the displayed text adds a short form. The English texts
        // have no space before the bracket and the German ones do, as in their catalogues.
        QTest::newRow("manual, non-linear") << false << false << "Non-linear" << "Manual" << "Non-linear(nLF)";
        QTest::newRow("automatic, linear") << false << true << "Linear" << "Automatic" << "Linear(Lin)";
        QTest::newRow("German manual, non-linear") << true << false << "Non-linear" << "Manuell" << "Nichtlinear (nLF)";
        QTest::newRow("German automatic, linear") << true << true << "Linear" << "Automatisch" << "Linear (Lin)";
        QTest::newRow("German none") << true << false << "None" << "Manuell" << "Keine (aus)";
        QTest::newRow("German unknown") << true << false << "Cubic" << "Manuell" << "Cubic";
    }
    void conductivityTypeAndCompensationTexts() {
        QFETCH(bool, german);
        QFETCH(bool, automatic);
        QFETCH(QString, stored);
        QFETCH(QString, type);
        QFETCH(QString, compensation);
        // Declared outside the condition so that it still exists during the load. In the English
        // rows it is never installed, and removing it later simply has no effect.
        QTranslator catalogue;
        if (german) {
            QVERIFY(catalogue.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
            QCoreApplication::installTranslator(&catalogue);
        }
        InfoRig rig;
        rig.info->qualityValue = 3;
        rig.info->standardValue = 1413;
        rig.info->standardTemp = 25.0;
        rig.info->automatic = automatic;
        rig.info->tempComp = stored;
        rig.controller.loadCondCalibrationData(Page::KHistoryPage);
        // Copied before the translator is removed, so a failed comparison cannot leave German
        // active for the tests that follow.
        const QStringList values = rig.values();
        QCoreApplication::removeTranslator(&catalogue);
        QCOMPARE(values.at(4), type);
        QCOMPARE(values.at(9), compensation);
    }

    // The two temperature rows follow the instrument's unit; a reference keeps its decimals.
    void conductivityTemperaturesInTheUnit_data() {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("standardRow");
        QTest::addColumn<QString>("referenceRow");
        // Conversion comes before rounding: 25.04 * 1.8 + 32 = 77.072 is shown as 77.1, whereas
        // rounding to 25.0 first would give 77.0. The reference is text and keeps its own number
        // of decimals, so 25 gives 77 and 20.5 gives 68.9.
        QTest::newRow("Fahrenheit") << TemperatureController::kFahrenheit << "25" << "77.1 °F" << "77 °F";
        QTest::newRow("Fahrenheit, decimals") << TemperatureController::kFahrenheit << "20.5" << "77.1 °F" << "68.9 °F";
        QTest::newRow("Celsius") << TemperatureController::kCelsius << "20" << "25.0 °C" << "20 °C";
        // A unit of 0 is shown as Celsius, with the numbers unchanged.
        QTest::newRow("no unit") << 0 << "25" << "25.0 °C" << "25 °C";
    }
    void conductivityTemperaturesInTheUnit() {
        QFETCH(int, unit);
        QFETCH(QString, reference);
        // Created before the rig, so it is destroyed after it; the fake holds just a plain pointer
        // to it. The unit is captured by value from the current data row.
        TemperatureController temperature(nullptr, [unit] { return unit; });
        InfoRig rig;
        rig.info->temperature = &temperature;
        rig.info->standardValue = 1413;
        rig.info->standardTemp = 25.04;
        rig.info->tempRef = reference;
        rig.controller.loadCondCalibrationData(Page::KHistoryPage);
        QTEST(rig.value("Standard Temperature"), "standardRow");
        QTEST(rig.value("Reference temperature"), "referenceRow");
    }

    // Turbidity: the factory calibration, and a calibrated one with its points.
    void turbidityRows() {
        InfoRig rig;
        // Two points and a standards text are supplied on purpose. The default flag has to win
        // over both: the count is blank and the standards row reads "Factory calibration".
        rig.info->isDefault = true;
        rig.info->pointCount = 2;
        rig.info->standards = "1 / 10 FNU";
        rig.controller.loadTurbidityCalibrationData(Page::KHistoryPage);
        QCOMPARE(rig.keys(), (QStringList{"Sensor name", "Sensor model", "Serial number", "Date and time",
                                          "Calibration Points", "Standards", "Sensor Quality", "User name",
                                          "Comment"}));
        QCOMPARE(rig.values().mid(4, 3), (QStringList{"", "Factory calibration", " "}));
        rig.info->isDefault = false;
        rig.info->qualityValue = 2;
        rig.controller.loadTurbidityCalibrationData(Page::KHistoryPage);
        QCOMPARE(rig.values().mid(4, 3), (QStringList{"2", "1 / 10 FNU", "+++"}));
    }

    // A page kind without a source keeps the rows and reloads the model with them.
    void loadsWithoutSourceOnlyReload() {
        InfoRig rig;
        rig.controller.loadCondCalibrationData(Page::KHistoryPage);
        const QVariantList before = rig.controller.getData();
        // Empties the model alone, while the controller keeps its rows. Thirteen rows afterwards
        // can therefore only come from the reload, not from rows left in the model.
        rig.controller.sensorCalibrationInfoModel()->setFromVariantList({});
        rig.controller.loadCondCalibrationData(Page::KUndefined);
        QCOMPARE(rig.controller.getData(), before);
        QCOMPARE(rig.controller.sensorCalibrationInfoModel()->rowCount(), 13);

        // No factory, no turbidity controller: the same.
        SensorCalibrationInfoController bare(nullptr, nullptr, nullptr, {}, nullptr, nullptr, nullptr, nullptr);
        // setData() does not touch the model, so the single row seen at the end proves that the
        // loads refreshed it, although neither page kind had a source.
        bare.setData({QVariantMap{{"key", "k"}, {"value", "v"}}});
        bare.loadTurbidityCalibrationData(Page::KHistoryPage);
        bare.loadTurbidityCalibrationData(Page::KCalibrationPage);
        QCOMPARE(bare.sensorCalibrationInfoModel()->rowCount(), 1);
    }

    void setAndGetData() {
        InfoRig rig;
        // A row without a value is dropped, and a value that is not text is stored as text, so 0.5
        // comes back as "0.5".
        rig.controller.setData({QVariantMap{{"key", "only key"}}, QVariantMap{{"key", "Slope"}, {"value", 0.5}}});
        QCOMPARE(rig.controller.getData(), (QVariantList{QVariantMap{{"key", "Slope"}, {"value", "0.5"}}}));
        QCOMPARE(rig.controller.sensorCalibrationInfoModel()->rowCount(), 0);  // not reloaded
        rig.controller.clearData();
        QVERIFY(rig.controller.getData().isEmpty());
    }

    // The pH adapter over a fetched result: the result's offset, quality and HMK flag, the
    // controller's points, never a default calibration or a cap.
    void phAdapter() {
        Rig rig("Ph");
        phcal::PhCalibrationResultInfo info;
        info.mutable_payload()->set_dslope(-57.5);
        info.mutable_payload()->set_doffset(3.0);
        info.mutable_payload()->set_nquality(4);
        // The flag makes the quality a percentage, which is why the controller later shows "4 %"
        // and not a rating.
        info.mutable_payload()->set_bhmkactive(true);
        info.mutable_payload()->set_comment("rinsed");
        for (double ph : {4.01, 7.0}) {
            auto* m = info.mutable_payload()->add_measurements();
            m->set_drefphvalue(ph);
            m->set_drawvalue(174.9);
        }
        // The result has to be in place before finalize(), which makes the execution controller
        // take it over. The adapter reads from the controller afterwards.
        rig.setResult(resultWith(info));
        rig.controller->setCalibratedSensorName("pH 1");
        rig.controller->setCalibratedSensorSerial("SER-1");
        QVERIFY(rig.finalize());
        // Set against the result on purpose. The adapter must still report HMK, which shows that
        // the flag is taken from the result and not from the page's own switch.
        rig.ph->setIsHmkCalibration(false);
        SensorpHCalibrationInfoAdapter adapter(borrowed(rig.ph));
        QCOMPARE(adapter.sensorName(), QString("pH 1"));
        QCOMPARE(adapter.sensorSerial(), QString("SER-1"));
        QCOMPARE(adapter.slope(), -57.5);
        QCOMPARE(adapter.offset(), 3.0);
        QCOMPARE(adapter.quality(), 4);
        QVERIFY(adapter.hmkCalibration());
        QVERIFY(!adapter.isDefaultCalibration());
        QCOMPARE(adapter.capNumber(), QString());
        QCOMPARE(adapter.comment(), QString("rinsed"));
        QCOMPARE(adapter.calibPointsModel()->rowCount(), 2);
        QCOMPARE(adapter.temperatureController(), &rig.temperature);

        // Through the controller on the calibration page: two point rows.
        SensorCalibrationInfoController controller(nullptr, nullptr, nullptr, {}, borrowed(rig.ph), nullptr, nullptr,
                                                   nullptr);
        controller.loadpHCalibrationData(Page::KCalibrationPage);
        // Seven header rows, two points, user and comment make eleven. Index 6 is the quality row,
        // the last one before the points.
        QCOMPARE(controller.getData().size(), 11);
        QCOMPARE(controller.getData().at(6).toMap().value("value").toString(), QString("4 %"));
    }

    // Oxygen and conductivity comments come from the results controller, not the page's text.
    void oxygenAndConductivityAdapters() {
        Rig o2("O2");
        o2cal::LyrCalibrationResult lyr;
        // The enum is set by number because the adapter is expected to give the same number back
        // as its quality.
        lyr.set_quality(static_cast<o2cal::CalibrationQuality>(2));
        lyr.mutable_lyr_calibration_details()->set_slope(0.98);
        calibration::CalibrationResult lyrResult = resultWith(lyr);
        lyrResult.set_calib_type(static_cast<calibration::CalibrationType>(2));
        o2.setResult(lyrResult);
        QVERIFY(o2.finalize());
        // Typed after the result was finalized, so it is the newest text there is. The adapter
        // must still return the comment of the results controller.
        o2.o2->setO2CalibrationComment("typed on the page");
        SensorO2CalibrationInfoAdapter oxygen(o2.o2);
        QCOMPARE(oxygen.comment(), QString("o2 history"));
        QCOMPARE(oxygen.slope(), 0.98);
        QCOMPARE(oxygen.quality(), 2);
        QCOMPARE(oxygen.resultTime(), QString("2026-12-20T01:00:00Z"));
        QCOMPARE(oxygen.offset(), 0.0);

        Rig cond("Cond");
        cond.cond->setCondCalibrationComment("typed on the page");
        // No result is set in this rig, so the adapter is expected to pass on the values the
        // execution controller holds at the moment. They are compared with its getters, not with
        // fixed numbers.
        SensorCondCalibrationInfoAdapter conductivity(cond.cond);
        QCOMPARE(conductivity.comment(), QString("cond history"));
        QCOMPARE(conductivity.temperatureCompensation(), cond.cond->tempComp());
        QCOMPARE(conductivity.temperatureRef(), cond.cond->refTemp());
        QCOMPARE(conductivity.standard(), cond.cond->calibrationStandard());
        QCOMPARE(conductivity.calibPointsModel(), nullptr);

        // The calibration page shows the run's temperatures in the unit of the settings' controller.
        TemperatureController fahrenheit(nullptr, [] { return TemperatureController::kFahrenheit; });
        // Receives its own Fahrenheit controller beside the rig's. If the page took the unit from
        // anywhere else, the text below would not match.
        auto settings = std::make_shared<sensors::SensorSettingsController>(&cond.list, &fahrenheit, cond.users.get());
        SensorCalibrationInfoController page(nullptr, nullptr, settings, {}, nullptr, nullptr, cond.cond, nullptr);
        page.loadCondCalibrationData(Page::KCalibrationPage);
        QString shown;
        for (const QVariant& row : page.getData())
            if (row.toMap().value("key") == "Reference temperature") shown = row.toMap().value("value").toString();
        // Computed from the controller's own reference, for example 25 * 1.8 + 32 = 77. Formatting
        // without decimals fits as long as that reference is a whole number, since the row keeps
        // the decimals of the reference.
        QCOMPARE(shown, QString::number(cond.cond->refTemp().toDouble() * 1.8 + 32, 'f', 0) + " °F");
    }

    // Conductivity: the compensation and reference of the kept result (an automatic run's Linear at
    // 25), not the sensor's own, once there is a result.
    void conductivityAdapterShowsTheResultsCompensation() {
        Rig rig("Cond");
        rig.cond->setTempComp("Non-linear");
        rig.cond->setRefTemp("20");
        // Created before there is a result and used again after it. The change from "Non-linear"
        // to "Linear" shows that the adapter asks the controller on every call and keeps no copy.
        SensorCondCalibrationInfoAdapter adapter(rig.cond);
        QCOMPARE(adapter.temperatureCompensation(), QString("Non-linear"));
        proto::korvane::ds::condcal::CondCalibrationResultInfo info;
        info.mutable_payload()->set_bautocal(true);
        info.mutable_payload()->set_temperaturecompensation("Linear");
        info.mutable_payload()->set_reftemperature("25");
        rig.setResult(resultWith(info));
        QVERIFY(rig.finalize());
        QCOMPARE(adapter.temperatureCompensation(), QString("Linear"));
        QCOMPARE(adapter.temperatureRef(), QString("25"));
    }

    // Turbidity: the standards text and count from the result; the controller's user and time
    // when the result has none; a result of another type reads as empty.
    void turbidityAdapter_data() {
        QTest::addColumn<QList<double>>("standards");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expectedUser");
        // Standards are written without padding zeros, separated by " / ", with the unit once at
        // the end. An empty list gives an empty text, without a unit.
        QTest::newRow("three") << QList<double>{0.02, 20, 100} << "tom" << "0.02 / 20 / 100 FNU" << "tom";
        // "unknown" is a marker and not an expected name: the test replaces it with the user the
        // execution controller reports.
        QTest::newRow("two, no user") << QList<double>{1, 10} << "" << "1 / 10 FNU" << "unknown";
        QTest::newRow("none") << QList<double>{} << "tom" << "" << "tom";
    }
    void turbidityAdapter() {
        QFETCH(QList<double>, standards);
        QFETCH(QString, user);
        QFETCH(QString, text);
        QFETCH(QString, expectedUser);
        Rig rig("Turb");
        vex::TurbidityCalibrationResultInfo info;
        info.mutable_payload()->set_user_name(user.toStdString());
        info.mutable_payload()->set_quality(2);
        for (double s : standards) info.mutable_payload()->add_cal_points()->set_standard_in_ntu(s);
        rig.setResult(resultWith(info));
        QVERIFY(rig.finalize());
        SensorTurbCalibrationInfoAdapter adapter(rig.turb);
        QCOMPARE(adapter.standardsText(), text);
        QCOMPARE(adapter.calibrationPointCount(), int(standards.size()));
        QCOMPARE(adapter.resultUser(), expectedUser == "unknown" ? rig.turb->performedByUsername() : expectedUser);
        QCOMPARE(adapter.quality(), 2);
        // The payload is never given a time, so every row checks that the controller's own time is
        // used in its place.
        QCOMPARE(adapter.resultTime(), rig.turb->resultTimestamp());
    }

    // The setting adapter follows the record the settings page selects.
    void settingAdapterFollowsSelection() {
        Rig rig("Ph");
        auto settings = std::make_shared<sensors::SensorSettingsController>(&rig.list, &rig.temperature, rig.users.get());
        SensorSettingCalibrationInfoAdapter adapter(settings);
        QCOMPARE(adapter.sensorName(), QString());  // nothing selected yet
        // The settings controller is handed plain pointers to these two local records. They are
        // declared after it and so are destroyed before it.
        CalibrationHistoryAdapter first, second;
        first.setSensorName("first");
        first.setSlope(-58.0);
        first.setHmkCalibration(true);
        second.setSensorName("second");
        second.setCapNumber("CAP-2");
        settings->setCalibrationHistory(&first);
        QCOMPARE(adapter.sensorName(), QString("first"));
        QCOMPARE(adapter.slope(), -58.0);
        QVERIFY(adapter.hmkCalibration());
        QCOMPARE(adapter.temperatureUnit(), rig.temperature.temperatureUnit());
        settings->setCalibrationHistory(&second);
        QCOMPARE(adapter.sensorName(), QString("second"));
        QCOMPARE(adapter.capNumber(), QString("CAP-2"));
        // The second record never sets the flag, so a value kept from the first one would show
        // here.
        QVERIFY(!adapter.hmkCalibration());
        // Clears the selection while both records still exist, so the settings controller does not
        // keep a pointer to a destroyed one.
        settings->setCalibrationHistory(nullptr);
    }

    // 1013.25 mbar in each unit; a unit change signals once, the same key not at all.
    void airPressureUnits_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("unit");
        QTest::newRow("MMHG") << "MMHG" << "760.0" << "mmHg";
        QTest::newRow("INHG") << "INHG" << "29.9" << "inHg";
        // 1013.25 lies exactly between two one-decimal values, and the expected text takes the
        // upper one. The lower-case key in the next row is not recognized and gives the same
        // millibar result.
        QTest::newRow("MBAR") << "MBAR" << "1013.3" << "mbar";
        QTest::newRow("mmhg") << "mmhg" << "1013.3" << "mbar";
    }
    void airPressureUnits() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, unit);
        MeasurementBackend backend;
        AirPressureController controller;
        QCOMPARE(controller.pressureValue(), 0.0);
        QSignalSpy changed(&controller, &AirPressureController::pressureChanged);
        // The value is 0 until this first fetch, which runs to completion before returning and
        // signals once.
        QVERIFY(controller.fetchBackendData(false));
        QCOMPARE(changed.count(), 1);
        controller.setPressureUnit(key);
        // All four keys are expected to signal on the first call, including the two that show
        // millibar. Setting the same key again must leave the count at 2.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(QString::number(controller.pressureValue(), 'f', 1), value);
        QCOMPARE(controller.pressureUnit(), unit);
        controller.setPressureUnit(key);
        QCOMPARE(changed.count(), 2);
        // The conversion follows the current unit.
        controller.setPressureUnit("MBAR");
        QCOMPARE(controller.convertFromMbar(1000.0), 1000.0);
    }

    // A refused or failed fetch keeps the value and signals nothing; polling runs every 5 s,
    // with the warning on a failed timer fetch, until it stops.
    void airPressureFailuresAndPolling() {
        MeasurementBackend backend;
        AirPressureController controller;
        QVERIFY(controller.fetchBackendData(false));
        // Connected after the first successful fetch, so the count starts at 0 and 1013.25 is the
        // value that has to survive the failures.
        QSignalSpy changed(&controller, &AirPressureController::pressureChanged);
        // A different pressure makes an accepted reply visible. The first failure is an answered
        // call with an unsuccessful status, the second a call that ends with an error.
        backend.service.pressure = 900.0;
        backend.service.successful = false;
        QVERIFY(!controller.fetchBackendData(false));
        backend.service.successful = true;
        backend.service.down = true;
        QVERIFY(!controller.fetchBackendData(false));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(controller.pressureValue(), 1013.25);
        // Failed fetches requested by the caller are reported by the return value alone and do not
        // set the error state.
        QVERIFY(!controller.hasError());

        backend.service.down = false;
        controller.startPolling();
        // startPolling() returns before the reply has arrived, so the test has to run the event
        // loop until the signal comes. Waiting for the first timer tick would take 5 s, as long as
        // QTRY_COMPARE waits by default.
        QTRY_COMPARE(changed.count(), 1);  // fetched at once, off the GUI thread
        QCOMPARE(controller.pressureValue(), 900.0);
        QVERIFY(controller.isFetchBackendDataTimerActive());
        QCOMPARE(controller.fetchBackendDataTimerInterval(), 5000);
        controller.stopPolling();
        QVERIFY(!controller.isFetchBackendDataTimerActive());
        QCOMPARE(controller.pressureValue(), 900.0);

        // A start against a lost backend says nothing; its first timer tick warns.
        backend.service.down = true;
        {
            // Limited to this block so that it is gone before the second capture starts; only
            // output from the initial fetch is examined here.
            StderrCapture capture;
            const int calls = backend.service.calls;
            controller.startPolling();
            QTRY_COMPARE(backend.service.calls.load(), calls + 1);
            // The server counts the call before the client has seen it fail. The extra 300 ms give
            // the controller time to handle the error, so that a wrongly printed warning would be
            // caught.
            QTest::qWait(300);
            QVERIFY(!capture.lines().join('\n').contains("timer fetch data failed"));
        }
        // Polling is still running from the block above, so nothing is started again. The next
        // call has to come from the timer.
        StderrCapture capture;
        const int calls = backend.service.calls;
        // The tick is due less than 5 s from here, because part of the interval has already
        // passed. 8 s leaves room for a slow machine and still ends before a second tick would be
        // due.
        QTRY_COMPARE_WITH_TIMEOUT(backend.service.calls.load(), calls + 1, 8000);
        QTest::qWait(300);
        // Stopped before the output is checked, so a failed check does not leave the timer
        // polling.
        controller.stopPolling();
        QVERIFY(capture.lines().join('\n').contains("AirPressureController : timer fetch data failed"));
        QCOMPARE(controller.pressureValue(), 900.0);
    }

private:
    // Members, so that the directory and the translator last for the whole run. The directory is
    // deleted with the test object.
    QTemporaryDir home;
    QTranslator english;
};

// Creates a QCoreApplication, which the translators, timers and queued signals need, but no GUI.
// The include below is required because a Q_OBJECT class defined in a source file needs its moc
// output in the same file.
QTEST_GUILESS_MAIN(SensorCalibrationInfoTest)
#include "SensorCalibrationInfoTest.moc"
