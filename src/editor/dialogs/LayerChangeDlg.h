#pragma once

#include <QDialog>

class QComboBox;
class QLabel;

// The layer dialog: a source layer and a destination layer of the layers
// 0 to 15, under a caption and labels that each command sets.
class CLayerChangeDlg : public QDialog
{
    Q_OBJECT
public:
    struct Setup {
        QString caption;
        QString sourceLabel = tr("元のレイヤー");
        QString destinationLabel = tr("変更後のレイヤー");
        int source = 0;
        int destination = 0;
        bool sourceEnabled = false;
    };
    explicit CLayerChangeDlg(const Setup &setup, QWidget *parent = nullptr);
    int Source() const;
    int Destination() const;
    void SetDestination(int layer);

private:
    QComboBox *m_source;
    QComboBox *m_destination;
};
