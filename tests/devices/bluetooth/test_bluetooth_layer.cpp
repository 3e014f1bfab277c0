#include "support/TestMain.h"
class TestBluetoothLayer : public QObject { Q_OBJECT };
TESSARA_TEST_MAIN(TestBluetoothLayer)
#include "test_bluetooth_layer.moc"
