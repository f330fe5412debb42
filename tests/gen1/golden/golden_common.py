"""Pieces the independent image calculations share: single-precision rounding, the fixed
calibration set of gen1_fixture.h, the bisection of the sensor-curve inversion and the packers
of the memory image."""
import struct


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def rnd(x):
    return int(round(x))


Cnt100R, Cnt200R, Cnt1000R, Cnt50mV = 123456, 246000, 1228000, 611000
CntCjc, CalTermTemp = 41000, f32(23.5)
Dac4mA, Dac20mA, CntA5 = 8000, 40000, 30000


def make_temp_of(signal, InpMin, InpMax, tol):
    """Bisection over the range from its middle until the signal is within tol of the target."""
    def temp_of(target):
        lo, hi = InpMin, InpMax
        t = f32(f32(f32(hi - lo) / 2) + lo)
        for _ in range(501):
            sig = signal(t)
            if abs(f32(target - sig)) <= tol:
                break
            if sig < target:
                lo = t
                t = f32(t + f32(f32(hi - t) / 2))
            else:
                hi = t
                t = f32(lo + f32(f32(t - lo) / 2))
        return t
    return temp_of


img = {}


def put_long(a, v):
    v &= 0xFFFFFF
    for k in range(3):
        img[a + k] = (v >> (8 * k)) & 0xFF


def put_float(a, x):
    if x == 0:
        img[a], img[a + 1], img[a + 2] = 0, 0, 0
        return
    mag, e = abs(x), 0
    while mag >= 1:
        mag /= 2
        e += 1
    while mag < 0.5:
        mag *= 2
        e -= 1
    m = int(mag * 32768)
    if x < 0 and m / 32768 != mag:
        # The last bit of such a mantissa belongs to the float codec: left open (printed "..").
        img[a], img[a + 1], img[a + 2] = None, None, e & 0xFF
        return
    if x < 0:
        m |= 0x8000
    img[a], img[a + 1], img[a + 2] = m & 0xFF, m >> 8, e & 0xFF
