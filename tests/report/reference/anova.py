#!/usr/bin/env python3
"""Independent reference for the report's analysis of variance.

Reads the example .vld files byte by byte (tagged numbers at 0..99, the
responses at 999, preparation fastest, then replica, then dilution), forms
every sum of squares with the textbook formulas (sums of squared totals minus
the correction term) in exact rational arithmetic (fractions.Fraction) on the
stored 32-bit responses (for the angular transformation, on the transformed
doubles), and the upper-tail probability of F with a continued fraction for
the regularised incomplete beta function (Lentz's method), in double.
Prints source, df, SS, MS, F, p with 17 significant digits; tst_report.cpp
holds this output as its expected values.

    python3 anova.py ../../../examples/worked-example.vld ... --latin6
"""
import math
import struct
import sys
from fractions import Fraction


def tagged(b, off):
    code = struct.unpack_from('<h', b, off)[0]
    fmt = {2: '<h', 3: '<i', 4: '<f', 5: '<d'}[code]
    return struct.unpack_from(fmt, b, off + 2)[0]


def response(b, p, r, d):
    return struct.unpack_from('<f', b, 999 + 4 * (p + 32 * ((r - 1) + 32 * (d - 1))))[0]


def transform(x, mode, lo, hi):
    if mode == 2:  # arcsine of the root of the fraction, in degrees
        q = (x - lo) / (hi - lo)
        return math.degrees(math.asin(math.sqrt(q))) * (math.pi / 3.14159265359)
    if mode == 3:
        return math.log(x)
    return x


def betacf(a, b, x):
    tiny = 1e-300
    qab, qap, qam = a + b, a + 1, a - 1
    c, d = 1.0, 1.0 - qab * x / qap
    d = 1.0 / (d if abs(d) > tiny else tiny)
    h = d
    for m in range(1, 10000):
        m2 = 2 * m
        aa = m * (b - m) * x / ((qam + m2) * (a + m2))
        d = 1.0 + aa * d
        d = 1.0 / (d if abs(d) > tiny else tiny)
        c = 1.0 + aa / c
        c = c if abs(c) > tiny else tiny
        h *= d * c
        aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2))
        d = 1.0 + aa * d
        d = 1.0 / (d if abs(d) > tiny else tiny)
        c = 1.0 + aa / c
        c = c if abs(c) > tiny else tiny
        de = d * c
        h *= de
        if abs(de - 1.0) < 1e-16:
            break
    return h


def ibeta(a, b, x):
    """Regularised incomplete beta I_x(a, b)."""
    if x <= 0:
        return 0.0
    if x >= 1:
        return 1.0
    lbt = math.lgamma(a + b) - math.lgamma(a) - math.lgamma(b) + a * math.log(x) + b * math.log1p(-x)
    if x < (a + 1) / (a + b + 2):
        return math.exp(lbt) * betacf(a, b, x) / a
    return 1.0 - math.exp(lbt) * betacf(b, a, 1 - x) / b


def f_upper(f, d1, d2):
    # P(F > f) = I_{d2/(d2 + d1 f)}(d2/2, d1/2)
    return ibeta(d2 / 2, d1 / 2, d2 / (d2 + d1 * f))


def anova_file(path):
    b = open(path, 'rb').read()
    smp, rep, dil = int(tagged(b, 0)), int(tagged(b, 10)), int(tagged(b, 20))
    des = int(tagged(b, 40))
    mode = struct.unpack_from('<h', b, 50)[0]
    lo, hi = tagged(b, 60), tagged(b, 70)
    h, d = smp + 1, dil
    n = h * d if des == 3 else rep
    slots = 2 * n if des == 3 else n
    y = {(s, r, j): Fraction(transform(response(b, s, r, j), mode, lo, hi))
         for s in range(h) for r in range(1, slots + 1) for j in range(1, d + 1)}
    anova(path, h, d, n, des, y)


def f32(v):
    return struct.unpack('<f', struct.pack('<f', v))[0]


def latin6():
    """A 6 x 6 Latin square: one sample, three dilutions (tst_report.cpp
    builds the same responses). Row r, column c holds treatment (r + c) mod 6;
    treatment t is preparation t // 3 at dilution t % 3 + 1."""
    level = [20.0, 26.0, 32.0, 22.0, 28.5, 34.5]
    row_effect = [0.0, 1.0, -0.5, 0.4, 0.8, -0.3]
    col_effect = [0.3, -0.6, 0.8, 0.0, -0.2, 0.5]
    y = {}
    for r in range(6):
        for c in range(6):
            t = (r + c) % 6
            noise = ((r * 7 + c * 3) % 11 - 5) / 10.0
            v = Fraction(f32(float('%.1f' % (level[t] + row_effect[r] + col_effect[c] + noise))))
            y[t // 3, r + 1, t % 3 + 1] = v       # by rows
            y[t // 3, 6 + c + 1, t % 3 + 1] = v   # by columns
    anova('latin square 6 x 6', 2, 3, 6, 3, y)


def anova(name, h, d, n, des, y):
    slots = 2 * n if des == 3 else n
    N = h * d * n
    G = sum(y[s, r, j] for s in range(h) for r in range(1, n + 1) for j in range(1, d + 1))
    CT = G * G / N
    tot = sum(y[s, r, j] ** 2 for s in range(h) for r in range(1, n + 1) for j in range(1, d + 1)) - CT
    T = {(s, j): sum(y[s, r, j] for r in range(1, n + 1)) for s in range(h) for j in range(1, d + 1)}
    treat = sum(t * t for t in T.values()) / n - CT
    P = [sum(T[s, j] for j in range(1, d + 1)) for s in range(h)]
    prep = sum(p * p for p in P) / (n * d) - CT
    c = [2 * j - d - 1 for j in range(1, d + 1)]
    sc2 = sum(v * v for v in c)
    L = [sum(c[j - 1] * T[s, j] for j in range(1, d + 1)) for s in range(h)]
    reg = sum(L) ** 2 / (n * h * sc2)
    nonpar = sum(v * v for v in L) / (n * sc2) - reg
    lin = treat - prep - reg - nonpar
    rows = [('Preparations', h - 1, prep), ('Regression', 1, reg), ('Non-parallelism', h - 1, nonpar)]
    if d > 2:
        rows.append(('Non-linearity', h * (d - 2), lin))
    rows.append(('Treatments', h * d - 1, treat))
    slot = [sum(y[s, r, j] for s in range(h) for j in range(1, d + 1)) for r in range(1, slots + 1)]
    if des in (2, 4):
        blocks = sum(v * v for v in slot) / (h * d) - CT
        rows.append(('Blocks', n - 1, blocks))
        res, resdf = tot - treat - blocks, (h * d - 1) * (n - 1)
    elif des == 3:
        rws = sum(v * v for v in slot[:n]) / n - CT
        cols = sum(v * v for v in slot[n:]) / n - CT
        rows += [('Rows', n - 1, rws), ('Columns', n - 1, cols)]
        res, resdf = tot - treat - rws - cols, (n - 1) * (n - 2)
    else:
        res, resdf = tot - treat, h * d * (n - 1)
    resms = res / resdf
    print(name)
    for name, df, ss in rows:
        ms = ss / df
        f = ms / resms
        print(f'  {name:16} {df:3} {float(ss)!r:>24} {float(ms)!r:>24} {float(f)!r:>24} {f_upper(float(f), df, resdf)!r}')
    print(f'  {"Residual error":16} {resdf:3} {float(res)!r:>24} {float(resms)!r:>24}')
    print(f'  {"Total":16} {N - 1:3} {float(tot)!r:>24}')


if __name__ == '__main__':
    for p in sys.argv[1:]:
        if p == '--latin6':
            latin6()
        else:
            anova_file(p)
