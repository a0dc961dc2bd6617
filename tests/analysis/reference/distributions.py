#!/usr/bin/env python3
"""Independent model of TQuantile and FProb written from their formulas in
Python doubles with explicit 32-bit roundings (a 32-bit step that leaves the
float range continues in double). Prints the result bits that
tst_distributions.cpp expects."""
import math
import struct
import sys

LIMIT = float.fromhex('0x1.ffffffp127')
PI11 = 3.14159265359


def f32(v):
    if not abs(v) < LIMIT:
        raise OverflowError
    return struct.unpack('<f', struct.pack('<f', v))[0]


def bits(v):
    return struct.unpack('<I', struct.pack('<f', v))[0]


class R32:
    """A 32-bit running value that goes on in double past the float range."""
    def __init__(self, v):
        self.v, self.wide = float(v), False

    def set(self, r, wide=False):
        self.wide = self.wide or wide
        if not self.wide and abs(r) < LIMIT:
            self.v = f32(r)
        else:
            self.wide = True
            self.v = r
        if math.isinf(self.v):
            raise OverflowError
        return self


def tquantile(df):
    b = float(df)
    t = 1.959964
    for c, m in ((2.37228, 1), (2.82202, 2), (2.56449, 3), (1.51956, 4), (1.02579, 5), (0.4421, 7)):
        t = t + c / math.pow(b, m)
    return f32(t)


def series(z, other, last):
    S, T = R32(1), R32(1)
    for i in range(2, last + 1, 2):
        T.set(T.v * z)
        T.set(T.v * (other + i - 2))
        T.set(T.v / i)
        S.set(S.v + T.v, T.wide)
    return S.v


def fprob(df1, df2, F):
    F = f32(F)
    if df1 % 2 == 0:
        x = f32(df1 / (df1 + df2 / F))
        P = series(x, df2, df1 - 2) * math.pow(f32(1 - x), df2 / 2)
    elif df2 % 2 == 0:
        y = f32(df2 / (df2 + df1 * F))
        P = 1 - series(y, df1, df2 - 2) * math.pow(f32(1 - y), df1 / 2)
    else:
        th = math.atan(math.sqrt((df1 * F) / df2))
        cs, sn = math.cos(th), math.sin(th)
        th2 = th / 2
        A, T = 0.0, (sn * cs) / 2
        for i in range(2, df2, 2):
            A = A + T
            T = ((T * i) / (i + 1)) * (cs * cs)
        B, w = R32(0), R32(1)
        for i in range(1, df1 - 1, 2):
            B.set(B.v + w.v, w.wide)
            w.set(w.v * (i + df2))
            w.set(w.v / (i + 2))
            w.set(w.v * (sn * sn))
        P = 1 + ((((T * df2) * B.v - th2) - A) / PI11) * 4
    return f32(P)


if __name__ == '__main__':
    for df in (1, 2, 10, 30, 120, 6, 32767):
        v = tquantile(df)
        print(f'TQuantile({df}) 0x{bits(v):08x} {v!r}')
    cases = [(1, 1, 1), (2, 2, 1), (3, 3, 1), (5, 5, 1), (1, 2, 1), (2, 1, 1),
             (1, 10, 4.964603), (2, 10, 4.102821), (3, 10, 3.708265), (3, 5, 5.409451),
             (4, 12, 3.259167), (1, 1, 161.4476), (1, 5, 0), (3, 4, 0),
             (1, 6, 624.9981), (1, 6, 0.9999924), (2, 6, 0.6665472),
             (301, 301, 1), (401, 2, 0.5), (60, 400, 3)]
    cases += [tuple(map(float, a.split(','))) for a in sys.argv[1:]]
    for df1, df2, F in cases:
        df1, df2 = int(df1), int(df2)
        try:
            v = fprob(df1, df2, F)
            print(f'FProb({df1}, {df2}, {F}) 0x{bits(v):08x} {v!r}')
        except Exception as e:
            print(f'FProb({df1}, {df2}, {F}) {type(e).__name__}')
