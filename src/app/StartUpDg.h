#pragma once

#include <QDialog>

// The short dialog shown while the program starts; it closes itself 300 ms
// after it opens.
class CStartUpDg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kShowMilliseconds = 300;

    explicit CStartUpDg(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
};
