'''NetworkManager mock for the WLAN scanner and the data-sync wizard

python-dbusmock's networkmanager template plus what it lacks for joining a
network: wireless devices with a "LastScan" that a scan request renews and
an "ActiveAccessPoint"; an ActivateConnection that joins only an access
point the device can see (by the connection's SSID), as NetworkManager
does; and a switch that makes scan requests fail as not allowed.
'''

import dbus

import dbusmock
from dbusmock.templates.networkmanager import *  # noqa: F401,F403
from dbusmock.templates.networkmanager import load as nm_load
from dbusmock.templates.networkmanager import (DEVICE_IFACE, MANAGER_IFACE, MANAGER_OBJ, MOCK_IFACE,
                                               WIRELESS_DEVICE_IFACE, activate_connection)

ACCESS_POINT_IFACE = 'org.freedesktop.NetworkManager.AccessPoint'


def load(mock, parameters):
    nm_load(mock, parameters)
    manager = dbusmock.get_object(MANAGER_OBJ)
    manager.wifi_activate = wifi_activate
    manager.AddMethod(MANAGER_IFACE, 'ActivateConnection', 'ooo', 'o',
                      'ret = self.wifi_activate(self, args[0], args[1], args[2])')


def wifi_activate(self, conn, dev, _specific):
    '''Joins the access point of the connection's SSID when the device sees
    one; otherwise the device stays disconnected.'''
    settings = dbusmock.get_object(conn).settings
    wanted = bytes(settings.get('802-11-wireless', {}).get('ssid', b''))
    device = dbusmock.get_object(dev)
    for ap_path in getattr(device, 'access_points', []):
        ssid = bytes(dbusmock.get_object(ap_path).Get(ACCESS_POINT_IFACE, 'Ssid'))
        if ssid == wanted:
            active = activate_connection(self, conn, dev, ap_path)
            device.Set(WIRELESS_DEVICE_IFACE, 'ActiveAccessPoint', dbus.ObjectPath(ap_path))
            device.Set(DEVICE_IFACE, 'State', dbus.UInt32(100))
            return active
    device.Set(DEVICE_IFACE, 'State', dbus.UInt32(30))
    return dbus.ObjectPath('/')


@dbus.service.method(MOCK_IFACE, in_signature='ssu', out_signature='s')
def AddScanningWiFiDevice(self, device_name, iface_name, state):
    '''A Wi-Fi device whose scan requests renew "LastScan".'''
    path = self.AddWiFiDevice(device_name, iface_name, state)
    device = dbusmock.get_object(path)
    device.AddProperty(WIRELESS_DEVICE_IFACE, 'LastScan', dbus.Int64(-1))
    device.AddProperty(WIRELESS_DEVICE_IFACE, 'ActiveAccessPoint', dbus.ObjectPath('/'))
    device.scan_refused = False
    device.scan_requests = 0
    device.AddMethod(WIRELESS_DEVICE_IFACE, 'RequestScan', 'a{sv}', '',
                     'self.scan_requests += 1\n'
                     'if self.scan_refused:\n'
                     '    raise dbus.exceptions.DBusException("Scanning not allowed",'
                     ' name="org.freedesktop.NetworkManager.Device.NotAllowed")\n'
                     'self.Set("%s", "LastScan", dbus.Int64(%s))' % (WIRELESS_DEVICE_IFACE, 'int(__import__("time").monotonic() * 1000)'))
    return path


@dbus.service.method(MOCK_IFACE, in_signature='sb', out_signature='')
def SetScanRefused(self, dev_path, refused):
    dbusmock.get_object(dev_path).scan_refused = bool(refused)


@dbus.service.method(MOCK_IFACE, in_signature='s', out_signature='u')
def ScanRequests(self, dev_path):
    return dbus.UInt32(dbusmock.get_object(dev_path).scan_requests)


@dbus.service.method(MOCK_IFACE, in_signature='su', out_signature='')
def SetDeviceState(self, dev_path, state):
    dbusmock.get_object(dev_path).Set(DEVICE_IFACE, 'State', dbus.UInt32(state))


@dbus.service.method(MOCK_IFACE, in_signature='suu', out_signature='')
def SetAccessPointSecurity(self, ap_path, wpa_flags, rsn_flags):
    '''Separate WPA and RSN flags (the template sets both to one value).'''
    ap = dbusmock.get_object(ap_path)
    ap.Set(ACCESS_POINT_IFACE, 'WpaFlags', dbus.UInt32(wpa_flags))
    ap.Set(ACCESS_POINT_IFACE, 'RsnFlags', dbus.UInt32(rsn_flags))

