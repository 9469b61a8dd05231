#pragma once

#include <QDialog>

#include <array>

class QLineEdit;
class QRadioButton;
class SettingsStore;

// "部品の向き、大きさ": how parts are turned and sized when placed. OK checks
// the typed values (an angle outside 0 to 360 becomes "0", a factor of 0 or
// less or above 1000 becomes "1") and stores them.
class CBuhinItiSetDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CBuhinItiSetDlg(SettingsStore &store, QWidget *parent = nullptr);

    QRadioButton *Orientation(int value) const; // 1 to 7
    QLineEdit *AngleEdit() const { return m_angle; }
    QLineEdit *FactorXEdit() const { return m_factorX; }
    QLineEdit *FactorYEdit() const { return m_factorY; }

    void accept() override;

private:
    SettingsStore &m_store;
    std::array<QRadioButton *, 7> m_radios{};
    QLineEdit *m_angle = nullptr, *m_factorX = nullptr, *m_factorY = nullptr;
};
