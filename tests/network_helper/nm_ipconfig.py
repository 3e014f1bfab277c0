'''NetworkManager mock with IPv4 profiles

python-dbusmock's networkmanager template plus what it lacks for the
network helper: wired devices with a connection profile, an IPv4
configuration object and a product name; a profile Update that replaces the
settings as NetworkManager does; a device Reapply that copies the profile's
IPv4 settings (or the DHCP lease) into the device's IPv4 configuration; and
switches that script refusals. Used by the helper's and the IP settings
dialog's tests on a private system bus.
'''

import socket
import struct

import dbus

import dbusmock
from dbusmock.templates.networkmanager import *  # noqa: F401,F403
from dbusmock.templates.networkmanager import load as nm_load
from dbusmock.templates.networkmanager import (CSETTINGS_IFACE, DEVICE_IFACE, MANAGER_IFACE, MANAGER_OBJ,
                                               SETTINGS_IFACE, SETTINGS_OBJ, MOCK_IFACE, ACTIVE_CONNECTION_IFACE)

IP4_IFACE = 'org.freedesktop.NetworkManager.IP4Config'


def load(mock, parameters):
    nm_load(mock, parameters)


def dns_to_text(value):
    return socket.inet_ntoa(struct.pack('=I', int(value)))


def dns_from_text(text):
    return dbus.UInt32(struct.unpack('=I', socket.inet_aton(text))[0])


def address_data(entries):
    return dbus.Array([dbus.Dictionary({'address': dbus.String(a), 'prefix': dbus.UInt32(p)}, signature='sv')
                       for a, p in entries], signature='a{sv}')


def refresh_ip4(device):
    '''The device's IPv4 configuration as the profile (or the lease) says.'''
    profile = dbusmock.get_object(device.profile_path)
    ipv4 = profile.settings.get('ipv4', {})
    if ipv4.get('method') == 'manual':
        entries = [(str(e['address']), int(e['prefix'])) for e in ipv4.get('address-data', [])]
        gateway = str(ipv4.get('gateway', ''))
        servers = [dns_to_text(v) for v in ipv4.get('dns', [])]
    elif ipv4.get('method') == 'auto':
        entries, gateway, servers = device.lease
        servers = list(servers) + [dns_to_text(v) for v in ipv4.get('dns', [])]
    else:
        entries, gateway, servers = [], '', []
    ip4 = dbusmock.get_object(device.ip4_path)
    ip4.Set(IP4_IFACE, 'AddressData', address_data(entries))
    ip4.Set(IP4_IFACE, 'Gateway', dbus.String(gateway))
    ip4.Set(IP4_IFACE, 'NameserverData',
            dbus.Array([dbus.Dictionary({'address': dbus.String(s)}, signature='sv') for s in servers],
                       signature='a{sv}'))


def profile_update(self, settings):
    old = self.settings.get('ipv4', {})
    new = settings.get('ipv4', {})
    refusals = self.refusals

    def refuse(what):
        raise dbus.exceptions.DBusException(
            'refused ' + what, name='org.freedesktop.NetworkManager.Settings.Connection.InvalidProperty')

    if 'address' in refusals and new.get('method') == 'manual' \
            and list(new.get('address-data', [])) != list(old.get('address-data', [])):
        refuse('address')
    if 'gateway' in refusals and str(new.get('gateway', '')) not in ('', str(old.get('gateway', ''))):
        refuse('gateway')
    if 'denied' in refusals:
        raise dbus.exceptions.DBusException('not allowed',
                                            name='org.freedesktop.NetworkManager.Settings.PermissionDenied')
    self.settings = {k: dict(v) for k, v in settings.items()}
    self.update_count += 1
    self.EmitSignal(CSETTINGS_IFACE, 'Updated', '', [])


def device_reapply(self):
    refresh_ip4(self)
    self.Set(DEVICE_IFACE, 'State', dbus.UInt32(self.reapply_state))


@dbus.service.method(MOCK_IFACE, in_signature='ssssssassasub', out_signature='s')
def AddIpAdapter(self, name, iface, product, uuid, conn_id, method, addresses, gateway, dns, state, default):
    '''A wired device with one profile. addresses are "a.b.c.d/prefix"; for
    method "auto" they, the gateway and dns are the DHCP lease.'''
    entries = []
    for text in addresses:
        address, prefix = text.split('/')
        entries.append((address, int(prefix)))

    profile_path = SETTINGS_OBJ + '/' + name
    ipv4 = {'method': method}
    if method == 'manual':
        ipv4['address-data'] = address_data(entries)
        if gateway:
            ipv4['gateway'] = gateway
        if dns:
            ipv4['dns'] = dbus.Array([dns_from_text(s) for s in dns], signature='u')
    self.AddObject(profile_path, CSETTINGS_IFACE, {'Unsaved': False}, [
        ('GetSettings', '', 'a{sa{sv}}', 'ret = self.settings'),
        ('Update', 'a{sa{sv}}', '', 'self.profile_update(self, args[0])'),
    ])
    profile = dbusmock.get_object(profile_path)
    profile.settings = {'connection': {'id': conn_id, 'uuid': uuid, 'type': '802-3-ethernet',
                                       'interface-name': iface},
                        'ipv4': ipv4}
    profile.refusals = set()
    profile.update_count = 0
    profile.profile_update = profile_update
    settings_obj = dbusmock.get_object(SETTINGS_OBJ)
    connections = settings_obj.Get(SETTINGS_IFACE, 'Connections')
    connections.append(dbus.ObjectPath(profile_path))
    settings_obj.Set(SETTINGS_IFACE, 'Connections', connections)

    lease = (entries, gateway, list(dns)) if method == 'auto' else ([], '', [])
    return add_device(self, name, iface, product, profile_path, lease, state, default)


def add_device(mock, name, iface, product, profile_path, lease, state, default):
    '''A wired device on which the profile is available; with state 100 it
    is active there.'''
    ip4_path = '/org/freedesktop/NetworkManager/IP4Config/' + name
    mock.AddObject(ip4_path, IP4_IFACE, {
        'AddressData': address_data([]),
        'Gateway': '',
        'NameserverData': dbus.Array([], signature='a{sv}'),
    }, [])

    device_path = mock.AddEthernetDevice(name, iface, dbus.Int32(state))
    device = dbusmock.get_object(device_path)
    device.profile_path = profile_path
    device.ip4_path = ip4_path
    device.lease = lease
    device.reapply_state = 100
    device.device_reapply = device_reapply
    device.AddMethod(DEVICE_IFACE, 'Reapply', 'a{sa{sv}}tu', '', 'self.device_reapply(self)')
    device.AddProperty(DEVICE_IFACE, 'Product', dbus.String(product))
    device.Set(DEVICE_IFACE, 'AvailableConnections', dbus.Array([dbus.ObjectPath(profile_path)], signature='o'))
    device.AddProperty(DEVICE_IFACE, 'Ip4Config', dbus.ObjectPath(ip4_path))
    if state == 100:
        profile = dbusmock.get_object(profile_path)
        active_path = '/org/freedesktop/NetworkManager/ActiveConnection/' + name
        mock.AddObject(active_path, ACTIVE_CONNECTION_IFACE, {
            'Devices': dbus.Array([dbus.ObjectPath(device_path)], signature='o'),
            'Default': dbus.Boolean(default), 'Default6': False, 'Type': '802-3-ethernet', 'Vpn': False,
            'Connection': dbus.ObjectPath(profile_path), 'Master': dbus.ObjectPath('/'),
            'SpecificObject': dbus.ObjectPath('/'), 'Uuid': profile.settings['connection']['uuid'],
            'State': dbus.UInt32(2), 'Id': profile.settings['connection']['id'],
        }, [])
        device.Set(DEVICE_IFACE, 'ActiveConnection', dbus.ObjectPath(active_path))
        refresh_ip4(device)
    return device_path


@dbus.service.method(MOCK_IFACE, in_signature='ssssu', out_signature='s')
def AddProfileDevice(self, name, iface, product, source, state):
    '''A further wired device on which the profile of adapter source is
    available too, as for a profile tied to no interface (which it then is);
    with state 100 the profile is active on this device, with source's lease.'''
    profile_path = SETTINGS_OBJ + '/' + source
    profile = dbusmock.get_object(profile_path)
    profile.settings['connection'].pop('interface-name', None)
    lease = dbusmock.get_object('/org/freedesktop/NetworkManager/Devices/' + source).lease
    return add_device(self, name, iface, product, profile_path, lease, state, False)


@dbus.service.method(MOCK_IFACE, in_signature='ss', out_signature='')
def SetRefusal(self, name, what):
    '''Makes the profile of adapter name refuse a change: "address",
    "gateway" or "denied" (every update).'''
    dbusmock.get_object(SETTINGS_OBJ + '/' + name).refusals.add(what)


@dbus.service.method(MOCK_IFACE, in_signature='su', out_signature='')
def SetReapplyState(self, name, state):
    '''The device state that a Reapply leaves (100: activated).'''
    dbusmock.get_object('/org/freedesktop/NetworkManager/Devices/' + name).reapply_state = int(state)


@dbus.service.method(MOCK_IFACE, in_signature='s', out_signature='u')
def UpdateCount(self, name):
    return dbus.UInt32(dbusmock.get_object(SETTINGS_OBJ + '/' + name).update_count)
