# R is not at hand everywhere: the values regression.R prints, computed in
# exact rational arithmetic from the same file (python3 reference.py).
import csv
from fractions import Fraction
from decimal import Decimal

def nombre(t):
    try:
        return Fraction(Decimal(t))
    except Exception:
        return None

with open("regression.csv", encoding="utf-8") as f:
    lignes = list(csv.reader(f, delimiter=";"))[1:]
pts = []
for g, x, y in lignes:
    if g == "2":
        continue
    x, y = nombre(x), nombre(y)
    if x is not None and y is not None:
        pts.append((x, y))
n = len(pts)
mx = sum(p[0] for p in pts) / n
my = sum(p[1] for p in pts) / n
sxx = sum((p[0] - mx) ** 2 for p in pts)
syy = sum((p[1] - my) ** 2 for p in pts)
sxy = sum((p[0] - mx) * (p[1] - my) for p in pts)
a = sxy / sxx
b = my - a * mx
r2 = sxy * sxy / (sxx * syy)
print("n %d" % n)
for nom, v in (("a", a), ("b", b), ("r2", r2)):
    print("%s %.17g" % (nom, float(v)))
