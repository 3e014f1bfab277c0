'''BlueZ mock with light modules

python-dbusmock's bluez5 template (adapters and devices) plus what it lacks
for a Bluetooth LE light module: the module's GATT service and
characteristic, a Connect that resolves services, a WriteValue answered by a
Value change, and switches that script the module's faults. Used by the Qt
Bluetooth backend's tests on a private system bus.
'''

import time

import dbus

from dbusmock import OBJECT_MANAGER_IFACE, mockobject
from dbusmock.templates.bluez5 import *  # noqa: F401,F403  (adapters, devices, their methods)
from dbusmock.templates.bluez5 import load as bluez5_load
from dbusmock.templates.bluez5 import (ADAPTER_IFACE, BLUEZ_MOCK_IFACE, DEVICE_IFACE)

SERVICE_IFACE = 'org.bluez.GattService1'
CHARACTERISTIC_IFACE = 'org.bluez.GattCharacteristic1'
DESCRIPTOR_IFACE = 'org.bluez.GattDescriptor1'
LIGHT_SERVICE = '0000fff0-0000-1000-8000-00805f9b34fb'
LIGHT_CHARACTERISTIC = '0000fff1-0000-1000-8000-00805f9b34fb'
CCCD = '00002902-0000-1000-8000-00805f9b34fb'


def load(mock, parameters):
    bluez5_load(mock, parameters)


def device_path(adapter, address):
    return '/org/bluez/' + adapter + '/dev_' + address.replace(':', '_').upper()


def emit_added(path, interfaces):
    mockobject.objects['/'].EmitSignal(OBJECT_MANAGER_IFACE, 'InterfacesAdded', 'oa{sa{sv}}',
                                       [dbus.ObjectPath(path), interfaces])


def light_frame(code, status, payload):
    frame = [0x55, 0xAA, code, status, (len(payload) >> 8) & 0xff, len(payload) & 0xff] + list(payload)
    frame.append(sum(frame) & 0xff)
    while len(frame) < 10:
        frame.append(0)
    return frame


def module_answers(module, frame):
    '''The frames the light module sends back for one written frame.'''
    if len(frame) < 5 or frame[0] != 0x55 or frame[1] != 0xAA:
        return []
    code, sub = frame[2], frame[3]
    if code == 0x00:
        module.light = (0, 1 if sub == 1 else 0, frame[5] if sub == 1 and frame[4] >= 1 else 0)
        return [light_frame(0x83, 0, module.light)]
    if code == 0x01:
        module.light = (1, 1 if sub == 1 else 0, 0)
        return [light_frame(0x83, 0, module.light)]
    if code == 0x03:
        return [light_frame(0x83, 0, module.light)]
    if code == 0x04:
        return [light_frame(0x84, 0, [ord(c) for c in module.version])]
    return []


def Connect(device):
    device.connect_calls += 1
    if device.connect_mode == 'fail':
        raise dbus.exceptions.DBusException('Simulated failure', name='org.bluez.Error.Failed')
    if device.connect_mode == 'silent':
        # Neither the link nor the services come up; the call answers, the
        # device stays silent.
        return
    device.UpdateProperties(DEVICE_IFACE, {'Connected': dbus.Boolean(True, variant_level=1)})
    device.UpdateProperties(DEVICE_IFACE, {'ServicesResolved': dbus.Boolean(True, variant_level=1)})


def Disconnect(device):
    device.UpdateProperties(DEVICE_IFACE, {'ServicesResolved': dbus.Boolean(False, variant_level=1),
                                           'Connected': dbus.Boolean(False, variant_level=1)})


def StartNotify(characteristic):
    characteristic.notify_calls += 1
    mode = characteristic.module.notify_mode
    if mode == 'fail':
        raise dbus.exceptions.DBusException('Simulated failure', name='org.bluez.Error.Failed')
    if mode == 'silent':
        # The device does not answer for a good while (longer than the
        # backend's shortened subscription bound in the tests).
        time.sleep(1.5)
        return
    characteristic.UpdateProperties(CHARACTERISTIC_IFACE, {'Notifying': dbus.Boolean(True, variant_level=1)})


def StopNotify(characteristic):
    characteristic.UpdateProperties(CHARACTERISTIC_IFACE, {'Notifying': dbus.Boolean(False, variant_level=1)})


def WriteValue(characteristic, value, options):
    module = characteristic.module
    frame = [int(b) for b in value]
    module.written.append(frame)
    if module.write_mode == 'fail':
        raise dbus.exceptions.DBusException('Simulated failure', name='org.bluez.Error.NotPermitted')
    for answer in module_answers(module, frame):
        characteristic.UpdateProperties(CHARACTERISTIC_IFACE, {
            'Value': dbus.Array([dbus.Byte(b) for b in answer], signature='y', variant_level=1)})


def ReadValue(characteristic, options):
    return dbus.Array(characteristic.props[CHARACTERISTIC_IFACE]['Value'], signature='y')


def ReadDescriptor(descriptor, options):
    return dbus.Array([0, 0], signature='y')


def WriteDescriptor(descriptor, value, options):
    raise dbus.exceptions.DBusException('Write of the configuration descriptor', name='org.bluez.Error.NotPermitted')


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='sssa{sv}', out_signature='s')
def AddLightModule(self, adapter, address, name, script):
    '''Adds a light module: a device with the light service unless script has
    service=False, its characteristic (write, notify) with its configuration
    descriptor unless characteristics=False (descriptor=False), and the faults connect=fail|silent,
    notify=fail|silent, write=fail.'''
    path = self.AddDevice(adapter, address, name)
    device = mockobject.objects[path]
    device.connect_mode = str(script.get('connect', 'ok'))
    device.connect_calls = 0
    device.AddMethods(DEVICE_IFACE, [('Connect', '', '', Connect), ('Disconnect', '', '', Disconnect)])
    device.notify_mode = str(script.get('notify', 'ok'))
    device.write_mode = str(script.get('write', 'ok'))
    device.written = []
    device.light = (0, 0, 0)
    device.version = 'V12'
    if not bool(script.get('service', True)):
        return path
    service_path = path + '/service0010'
    service_props = {'UUID': dbus.String(LIGHT_SERVICE, variant_level=1),
                     'Device': dbus.ObjectPath(path, variant_level=1),
                     'Primary': dbus.Boolean(True, variant_level=1),
                     'Includes': dbus.Array([], signature='o', variant_level=1)}
    self.AddObject(service_path, SERVICE_IFACE, service_props, [])
    emit_added(service_path, {SERVICE_IFACE: service_props})
    if not bool(script.get('characteristics', True)):
        return path
    char_path = service_path + '/char0011'
    char_props = {'UUID': dbus.String(LIGHT_CHARACTERISTIC, variant_level=1),
                  'Service': dbus.ObjectPath(service_path, variant_level=1),
                  'Value': dbus.Array([], signature='y', variant_level=1),
                  'Notifying': dbus.Boolean(False, variant_level=1),
                  'Flags': dbus.Array(['write', 'notify'], signature='s', variant_level=1)}
    self.AddObject(char_path, CHARACTERISTIC_IFACE, char_props, [
        ('StartNotify', '', '', StartNotify),
        ('StopNotify', '', '', StopNotify),
        ('WriteValue', 'aya{sv}', '', WriteValue),
        ('ReadValue', 'a{sv}', 'ay', ReadValue),
    ])
    characteristic = mockobject.objects[char_path]
    characteristic.module = device
    characteristic.notify_calls = 0
    emit_added(char_path, {CHARACTERISTIC_IFACE: char_props})
    if bool(script.get('descriptor', True)):
        desc_path = char_path + '/desc0013'
        desc_props = {'UUID': dbus.String(CCCD, variant_level=1),
                      'Characteristic': dbus.ObjectPath(char_path, variant_level=1),
                      'Value': dbus.Array([], signature='y', variant_level=1)}
        self.AddObject(desc_path, DESCRIPTOR_IFACE, desc_props, [
            ('ReadValue', 'a{sv}', 'ay', ReadDescriptor),
            ('WriteValue', 'aya{sv}', '', WriteDescriptor),
        ])
        emit_added(desc_path, {DESCRIPTOR_IFACE: desc_props})
    return path


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='sb', out_signature='')
def SetPowered(self, adapter, powered):
    '''Switches the adapter's radio.'''
    mockobject.objects['/org/bluez/' + adapter].UpdateProperties(
        ADAPTER_IFACE, {'Powered': dbus.Boolean(powered, variant_level=1)})


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='ssay', out_signature='')
def NotifyValue(self, adapter, address, value):
    '''The module sends a notification of its light characteristic.'''
    char_path = device_path(adapter, address) + '/service0010/char0011'
    mockobject.objects[char_path].UpdateProperties(CHARACTERISTIC_IFACE, {
        'Value': dbus.Array([dbus.Byte(int(b)) for b in value], signature='y', variant_level=1)})


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='ss', out_signature='')
def DropLink(self, adapter, address):
    '''The module's link is lost.'''
    Disconnect(mockobject.objects[device_path(adapter, address)])


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='ssa{sv}', out_signature='')
def Advertise(self, adapter, address, props):
    '''The device advertises again with the given properties (Name, RSSI...).'''
    mockobject.objects[device_path(adapter, address)].UpdateProperties(DEVICE_IFACE, props)


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='ss', out_signature='aay')
def WrittenFrames(self, adapter, address):
    '''The frames written to the module, oldest first.'''
    device = mockobject.objects[device_path(adapter, address)]
    return dbus.Array([dbus.Array([dbus.Byte(b) for b in f], signature='y') for f in device.written],
                      signature='ay')


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='ss', out_signature='a{si}')
def CallCounts(self, adapter, address):
    '''How often the module's Connect and StartNotify were called.'''
    path = device_path(adapter, address)
    device = mockobject.objects[path]
    counts = {'Connect': device.connect_calls}
    char_path = path + '/service0010/char0011'
    if char_path in mockobject.objects:
        counts['StartNotify'] = mockobject.objects[char_path].notify_calls
    return counts
