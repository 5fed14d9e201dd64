# Reference values of the XY window's regression on regression.csv:
# group 2 is hidden, rows whose X or Y is not a number are left out.
d <- read.csv2("regression.csv", colClasses = "character", check.names = FALSE)
d <- d[d$Groupe != "2", ]
x <- suppressWarnings(as.numeric(d$pH))
y <- suppressWarnings(as.numeric(d[["c25°C"]]))
ok <- !is.na(x) & !is.na(y)
fit <- lm(y[ok] ~ x[ok])
cat(sprintf("n %d\n", sum(ok)))
cat(sprintf("a %.17g\n", coef(fit)[2]))
cat(sprintf("b %.17g\n", coef(fit)[1]))
cat(sprintf("r2 %.17g\n", summary(fit)$r.squared))
