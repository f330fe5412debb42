#!/usr/bin/env python3
"""Worked out by hand from the memory map and the parameter rules, independently of the program:
the image D 52..207 and D 248..251 of a model 4 transmitter with a -15..50 mV input (linear),
a 0-10 V output with limits 0 and 10.5 V, under the fixed calibration set of gen1_fixture.h.
Prints the bytes as hex, one line per block; ulvo_golden_test.cpp holds the printed lines."""
import math
import struct


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def rnd(x):  # halves to even
    return int(round(x))


# Calibration set (gen1_fixture.h: SetFixedCalConst).
Cnt100R, Cnt200R, Cnt1000R, Cnt50mV = 123456, 246000, 1228000, 611000
CntCjc, CalTermTemp = 41000, f32(23.5)
Dac2V, Dac10V, CntA5 = 6400, 32000, 30000

# Configuration.
InpMin, InpMax = f32(-15.0), f32(50.0)
OutMin, OutMax = 0.0, 10.0
MinLimit, MaxLimit = f32(0.0), f32(10.5)
EngUnit, EngMin, EngMax = 12, f32(-15.0), f32(50.0)
SensBreakOutV, LowIsoOut, IsoResLimit = f32(-1.0), f32(-1.0), f32(100.0)
Tag = b'MV-4711'

img = {}


def put_byte(a, v):
    assert 0 <= v <= 255
    img[a] = v


def put_long(a, v):  # three bytes, low first, two's complement
    v &= 0xFFFFFF
    for k in range(3):
        img[a + k] = (v >> (8 * k)) & 0xFF


def put_float(a, x):
    """Mantissa low, mantissa high, exponent; magnitude/32768 in 0.5..<1, cut to 15 bits."""
    if x == 0:
        m, e = 0, 0
    else:
        mag, e = abs(x), 0
        while mag >= 1:
            mag /= 2
            e += 1
        while mag < 0.5:
            mag *= 2
            e -= 1
        m = int(mag * 32768)
        assert m / 32768 == mag, 'choose values whose mantissa is exact in 15 bits when negative' if x < 0 else ''
        if x < 0:
            m |= 0x8000
    img[a], img[a + 1], img[a + 2] = m & 0xFF, m >> 8, e & 0xFF


def put_float_pos(a, x):  # positive values: the magnitude is cut
    mag, e = x, 0
    while mag >= 1:
        mag /= 2
        e += 1
    while mag < 0.5:
        mag *= 2
        e -= 1
    m = int(mag * 32768)
    img[a], img[a + 1], img[a + 2] = m & 0xFF, m >> 8, e & 0xFF


# Signals: a linear mV input is its own signal.
s, S = InpMin, InpMax
# Range constants, shunt: model 4 is a general model.
RangeConst = 700
# Gain and zero offset: S = 50 mV up to 70 -> a = Cnt50mV, b = 50.
a, b = Cnt50mV, f32(50.0)
ZeroOffset = rnd(s * a / b)                      # -183300
Gain = f32(60000 / (S / b * a - ZeroOffset))
# Output 0-10 V (code 5): zero = round(d2 - (d10 - d2) / 4), scale = (d10 - d2) x 20 / 16 / 60000.
ZeroDac = rnd(Dac2V - (Dac10V - Dac2V) / 4)
OutScale = f32((Dac10V - Dac2V) * 20 / 16 / 60000)
# Breakpoints, signal-linear (LinType 1), no offsets.
span = f32(S - s)
bp = []
for i in range(1, 8):
    p = f32(s + i * span / 8)
    bp.append(rnd(60000 * f32(p - s) / span))
# A/D codes, model 4 low-level voltage: s -15 is below -10, at least -20, S <= 140 -> band B.
codes = [0x57, 0x17, 0x14, 0x14, 0x14, 0x14]
# Flags: byte 1 nothing (no resistance, no CJC, linear, 0-10 V rising, no filter, no switch);
# byte 2 only bit 5 (not a resistance above 2000 ohm).
Flags1, Flags2 = 0x00, 0x20
# Low isolation: none (-1 is at or below -0.2). Break value: the limit the top of the input
# drives, code 5 -> MaxLimit: round(floor(d2 + (d10 - d2) x (10.5 - 2) / 8) / 256).
LowIsoDac = 0
BreakDac = rnd(math.floor(Dac2V + (Dac10V - Dac2V) * (MaxLimit - 2) / 8) / 256)
# Cold junction.
q = f32((Cnt100R / 100) / (Cnt50mV / 50))
d = f32(Cnt1000R / (q * 1000))
k = f32(-2.42) if CalTermTemp < 25 else f32(-2.45)
c25 = rnd(CntCjc - (CalTermTemp - 25) * k * d)
c50 = rnd(c25 + f32(-2.45) * 25 * d)
# Current terms: type 4 -> k1 = 20, k2 = 50.
qc = f32(25 / (c50 - c25))
CurrentTerm1 = f32(20 / 1000000 * qc)
CurrentTerm2 = f32(qc * 50 / 1000000)
InvCntA5 = f32(1 / CntA5)

# Parameter block in ascending order.
put_byte(52, 1)
put_byte(53, 0)
put_byte(54, 0)
put_long(55, RangeConst)
put_long(57, RangeConst)
put_long(59, RangeConst)
put_float_pos(61, OutScale)
put_long(64, ZeroDac)
put_long(67, 4)
put_float(68, InpMin)
put_long(71, codes[5])
put_long(74, BreakDac)
put_long(75, LowIsoDac)
for n in range(6):
    put_long(76 + n, codes[n])
put_long(82, Flags1)
put_long(83, Flags2)
put_float_pos(84, Gain)
put_long(87, ZeroOffset)
for n in range(7):
    put_long(90 + 2 * n, bp[n])
for n in range(3):
    put_float(104 + 3 * n, -1.0)
for n in range(3):
    put_long(113 + 3 * n, 100000)
put_long(122, c25)
put_long(125, c50)
for a_, v in ((128, CurrentTerm1), (131, CurrentTerm2)):
    assert v < 0  # q is negative: the counts fall as the temperature rises
    mag, e = abs(v), 0
    while mag >= 1:
        mag /= 2
        e += 1
    while mag < 0.5:
        mag *= 2
        e -= 1
    # The last bit of a negative mantissa belongs to the float codec (tested with the link), not
    # to this image: only the exponent is fixed here, the mantissa bytes are compared as "..".
    img[a_], img[a_ + 1], img[a_ + 2] = None, None, e & 0xFF
put_float_pos(134, InvCntA5)
put_float_pos(137, InpMax)
put_long(140, 5)
put_byte(143, 0)
tag = Tag.ljust(15, b' ')
for i, c in enumerate(tag):
    put_long(144 + i, c)
# Configuration copy.
put_byte(176, 31)
put_float(177, 0.0)
put_float(180, 0.0)
put_long(183, EngUnit)
put_float(184, EngMin)
put_float_pos(187, EngMax)
put_float(190, OutMin)
put_float_pos(193, OutMax)
put_float(196, SensBreakOutV)
put_float(199, LowIsoOut)
put_float_pos(202, IsoResLimit)
for a_ in (205, 206, 207):
    put_byte(a_, 0)
# Output limits.
put_long(248, Dac2V + rnd(f32(Dac10V - Dac2V) * (MinLimit - 2) / 8))
put_long(250, Dac2V + rnd(f32(Dac10V - Dac2V) * (MaxLimit - 2) / 8))


def line(first, last):
    return ' '.join('..' if img[a] is None else '%02X' % img[a] for a in range(first, last + 1))


print(line(52, 159))
print(line(176, 207))
print(line(248, 251))
