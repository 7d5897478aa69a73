#pragma once

#include <QObject>
#include <QVariantMap>

// State of the on-screen keyboard: the shown key map set (letters, upper-case letters, symbols,
// symbols with upper-case umlauts), the numeric pad and the fourth row's geometry. Map keys are
// key positions as decimal text; asset values are labels or icon URLs, char values key codes.
class TextEditController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap keyAssetMap READ keyAssetMap WRITE setKeyAssetMap NOTIFY keyAssetMapChanged)
    Q_PROPERTY(QVariantMap keyCharMap READ keyCharMap WRITE setKeyCharMap NOTIFY keyCharMapChanged)
    Q_PROPERTY(int spacebarSize READ spacebarSize WRITE setSpacebarSize NOTIFY spacebarSizeChanged)
    Q_PROPERTY(int fourthRowSize READ fourthRowSize WRITE setFourthRowSize NOTIFY fourthRowSizeChanged)
    Q_PROPERTY(QVariantMap numkeyAssetMap READ numkeyAssetMap WRITE setNumKeyAssetMap NOTIFY numkeyAssetMapChanged)
    Q_PROPERTY(QVariantMap numkeyCharMap READ numkeyCharMap WRITE setNumKeyCharMap NOTIFY numkeyCharMapChanged)
    Q_PROPERTY(QString shiftState READ shiftState WRITE setShiftState NOTIFY shiftStateChanged)
    Q_PROPERTY(QString keyboardMode READ keyboardMode WRITE setKeyboardMode NOTIFY keyboardModeChanged)

public:
    enum class KeyboardLayout { Qwerty = 0, Qwertz = 1 };
    Q_ENUM(KeyboardLayout)

    TextEditController(QObject* parent, KeyboardLayout layout);

    QVariantMap keyAssetMap() const { return m_keyAssetMap; }
    QVariantMap keyCharMap() const { return m_keyCharMap; }
    int spacebarSize() const { return m_spacebarSize; }
    int fourthRowSize() const { return m_fourthRowSize; }
    QVariantMap numkeyAssetMap() const { return m_numkeyAssetMap; }
    QVariantMap numkeyCharMap() const { return m_numkeyCharMap; }
    void setNumKeyAssetMap(const QVariantMap& map);
    void setNumKeyCharMap(const QVariantMap& map);
    void setShiftState(const QString& shiftState);
    void setKeyboardMode(const QString& keyboardMode);

    // 1, 2, 3 select that set; anything else the lower-case letters.
    Q_INVOKABLE void setKeyAssetCharMap(int mapType);

public slots:
    void setKeyAssetMap(const QVariantMap& keyAssetMap);
    void setKeyCharMap(const QVariantMap& keyCharMap);
    void setSpacebarSize(int spacebarSize);
    void setFourthRowSize(int fourthRowSize);
    QString shiftState() const { return m_shiftState; }
    QString keyboardMode() const { return m_keyboardMode; }

signals:
    void keyAssetMapChanged();
    void keyCharMapChanged();
    void spacebarSizeChanged();
    void fourthRowSizeChanged();
    void numkeyAssetMapChanged();
    void numkeyCharMapChanged();
    void shiftStateChanged();
    void keyboardModeChanged();

private:
    QVariantMap m_keyAssetMap;
    QVariantMap m_keyCharMap;
    // The stored map sets, built once: 1, 0, 2, 3 in the order of setKeyAssetCharMap's table,
    // then the numeric pad.
    QVariantMap lettersShiftAssetMap;
    QVariantMap lettersShiftCharMap;
    QVariantMap lettersAssetMap;
    QVariantMap lettersCharMap;
    QVariantMap symbolsAssetMap;
    QVariantMap symbolsCharMap;
    QVariantMap symbolsShiftAssetMap;
    QVariantMap symbolsShiftCharMap;
    QVariantMap numpadAssetMap;
    QVariantMap numpadCharMap;
    int m_spacebarSize = 0;
    int m_fourthRowSize = 0;
    QString m_shiftState = QStringLiteral("capsShift");
    QString m_keyboardMode = QStringLiteral("sym");
    QVariantMap m_numkeyAssetMap;
    QVariantMap m_numkeyCharMap;
};
