#include "frontend/calibration/settings/BufferCreateEditModel.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace phcal = proto::korvane::ds::phcal;

namespace {

// The single-precision 0.005 widened to double.
const double TOLERANCE = static_cast<double>(0.005f);

bool fuzzyEqual(double a, double b, double tolerance) { return std::fabs(a - b) < tolerance; }

double numberOf(const QString& text) { return text.toDouble(); }

}  // namespace

BufferCreateEditModel::BufferCreateEditModel() : QAbstractListModel(nullptr) {
    setDefaultRows();
    storedBuffer.setBuffer({});
}

int BufferCreateEditModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

QVariant BufferCreateEditModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount() || role != BufferPointRole) return {};
    return QVariant::fromValue(rows[static_cast<std::size_t>(index.row())].get());
}

QHash<int, QByteArray> BufferCreateEditModel::roleNames() const { return {{BufferPointRole, "bufferPoint"}}; }

void BufferCreateEditModel::setBufferName(const QString& name) {
    if (m_bufferName == name) return;
    m_bufferName = name;
    emit bufferNameChanged();
}

void BufferCreateEditModel::setBufferVersion(const QString& version) {
    if (m_bufferVersion == version) return;
    m_bufferVersion = version;
    emit bufferVersionChanged();
}

void BufferCreateEditModel::setRefTempIndex(int index) {
    if (m_refTempIndex == index) return;
    m_refTempIndex = index;
    emit refTempIndexChanged();
}

void BufferCreateEditModel::setDefaultRows() {
    rows.clear();
    rows.push_back(std::make_shared<BufferPointAdapter>(20.0));
    rows.push_back(std::make_shared<BufferPointAdapter>(25.0));
    rows.push_back(std::make_shared<BufferPointAdapter>());
}

void BufferCreateEditModel::addNewBufferPoint() {
    beginResetModel();
    rows.push_back(std::make_shared<BufferPointAdapter>());
    endResetModel();
}

void BufferCreateEditModel::removeEntry(int index) {
    if (index < 0 || index >= rowCount()) return;
    beginResetModel();
    rows.erase(rows.begin() + index);
    endResetModel();
}

void BufferCreateEditModel::clearSelection() {
    beginResetModel();
    m_bufferName.clear();
    m_bufferVersion = QStringLiteral("-");
    setDefaultRows();
    endResetModel();
}

int BufferCreateEditModel::refTempDataModelIndex() const {
    // A row index naming no row counts as the 25 °C choice.
    if (m_refTempIndex < 0 || m_refTempIndex >= rowCount()) return 1;
    const double temperature = numberOf(rows[static_cast<std::size_t>(m_refTempIndex)]->bufferTemp());
    return fuzzyEqual(temperature, numberOf(refTempList.at(1)), TOLERANCE) ? 1 : 0;
}

QString BufferCreateEditModel::chosenRefTemp() const {
    const bool known = m_refTempIndex >= 0 && m_refTempIndex < refTempList.size();
    return known ? refTempList.at(m_refTempIndex) : refTempList.at(1);
}

void BufferCreateEditModel::sortRowsByTemperature() {
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return numberOf(a->bufferTemp()) < numberOf(b->bufferTemp());
    });
}

void BufferCreateEditModel::loadBufferForInfoEdit(BufferAdapter* buffer) {
    if (!buffer) return;
    beginResetModel();
    storedBuffer.setBuffer(buffer->phBuffer());
    const phcal::PhBuffer stored = storedBuffer.phBuffer();
    m_bufferName = QString::fromStdString(stored.header().name());
    m_bufferVersion = QString::fromStdString(stored.header().version());
    m_refTempIndex = static_cast<int>(stored.refrencebufferpointindex());
    rows.clear();
    for (const auto& point : buffer->pointModel()->points()) {
        auto copy = std::make_shared<BufferPointAdapter>();
        copy->setBufferTemp(point->bufferTemp());
        copy->setBufferValue(point->bufferValue());
        rows.push_back(std::move(copy));
    }
    // The reference index follows its point through the sort, so that it still names the
    // reference row when the page turns it into a choice.
    const std::shared_ptr<BufferPointAdapter> reference =
        m_refTempIndex >= 0 && m_refTempIndex < rowCount() ? rows[static_cast<std::size_t>(m_refTempIndex)] : nullptr;
    sortRowsByTemperature();
    if (reference) m_refTempIndex = static_cast<int>(std::find(rows.begin(), rows.end(), reference) - rows.begin());
    endResetModel();
}

bool BufferCreateEditModel::hasChanges() const {
    const phcal::PhBuffer stored = storedBuffer.phBuffer();
    if (QString::fromStdString(stored.header().name()) != m_bufferName) return true;
    if (storedBuffer.defaultTemp() != chosenRefTemp()) return true;
    std::vector<std::shared_ptr<BufferPointAdapter>> storedPoints = storedBuffer.pointModel()->points();
    std::stable_sort(storedPoints.begin(), storedPoints.end(), [](const auto& a, const auto& b) {
        return numberOf(a->bufferTemp()) < numberOf(b->bufferTemp());
    });
    if (storedPoints.size() != rows.size()) return true;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (storedPoints[i]->bufferValue() != rows[i]->bufferValue() ||
            storedPoints[i]->bufferTemp() != rows[i]->bufferTemp())
            return true;
    }
    return false;
}

void BufferCreateEditModel::requestStoredBuffer() {
    emit readSpecificPhBufferData(QString::fromStdString(storedBuffer.phBuffer().header().itemuuid()));
}

void BufferCreateEditModel::applyClicked(bool create) {
    if (!hasChanges()) {
        emit checkState(BUFFER_NO_CHANGES, -1);
        return;
    }
    if (m_bufferName.isEmpty()) {
        emit checkState(BUFFER_NO_NAME, -1);
        return;
    }
    phcal::PhBuffer message;
    message.mutable_header()->set_name(m_bufferName.toStdString());
    message.set_active(true);

    const double reference = numberOf(chosenRefTemp());
    int accepted = 0;
    std::set<double> reportedDuplicates;
    bool referenceFound = false;
    bool duplicate = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const BufferPointAdapter& row = *rows[i];
        phcal::PhBufferPoint* point = message.add_bufferpoints();
        if (!row.isTempValid()) {
            emit checkState(BUFFER_NO_TEMP_VALUE, accepted);
            requestStoredBuffer();
            return;
        }
        if (!row.isValueValid()) {
            emit checkState(BUFFER_NO_PH_VALUE, accepted);
            requestStoredBuffer();
            return;
        }
        const QString temperatureText = row.bufferTemp();
        const double temperature = numberOf(temperatureText);
        const auto sameTemperature = std::count_if(rows.begin(), rows.end(), [&](const auto& other) {
            return other->bufferTemp() == temperatureText;
        });
        if (sameTemperature > 1 && reportedDuplicates.count(temperature) == 0) {
            for (std::size_t j = 0; j < rows.size(); ++j) {
                if (rows[j]->bufferTemp() == temperatureText)
                    emit checkState(BUFFER_DUPLICATE_TEMP_VALUE, static_cast<int>(j));
            }
            duplicate = true;
            reportedDuplicates.insert(temperature);
            continue;
        }
        if (!referenceFound && fuzzyEqual(temperature, reference, TOLERANCE)) {
            referenceFound = true;
            message.set_refrencebufferpointindex(static_cast<std::uint32_t>(accepted));
        }
        point->set_tempincelsius(temperature);
        point->set_phvalue(numberOf(row.bufferValue()));
        ++accepted;
    }
    if (duplicate) {
        requestStoredBuffer();
        return;
    }
    if (!referenceFound) {
        emit checkState(BUFFER_REF_PH_TEMP_VALUE, accepted);
        requestStoredBuffer();
        return;
    }
    beginResetModel();
    sortRowsByTemperature();
    endResetModel();
    if (create) {
        emit createNewBuffer(message);
    } else {
        const phcal::PhBuffer stored = storedBuffer.phBuffer();
        message.mutable_header()->set_itemuuid(stored.header().itemuuid());
        message.mutable_header()->set_version(stored.header().version());
        emit editBuffer(message);
    }
}

void BufferCreateEditModel::reportResponseState(BufferReponseState state) {
    emit checkState(state, -1);
    clearSelection();
}
